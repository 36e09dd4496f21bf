/*
 * Checks that preparing the heap adds the promised room without making its pages resident, and
 * that a free does not give the room back. The checks run in a child process, compare the program
 * break with the kernel's list of mappings, and report through the exit code.
 */
#include "platform/rtl/ProgramHeap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Begin and End stay 0 when no mapping holds the address, so the size comes out as 0 and the room
// check fails.
struct TMapping {
    std::uintptr_t Begin = 0, End = 0;
    std::size_t RssKb = 0;
    std::string Flags;
};

// The mapping of this process that holds Address, from /proc/self/smaps.
TMapping MappingAt(std::uintptr_t Address)
{
    std::ifstream smaps("/proc/self/smaps");
    TMapping found;
    bool in = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        // A mapping's header starts with two hex numbers joined by a dash and has a blank before
        // its first colon. In a detail line such as "Rss:   4 kB" the colon comes first.
        if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(' ') != std::string::npos &&
            line.find(':') > line.find(' ')) {
            in = begin <= Address && Address < end;
            if (in)
                found = {begin, end, 0, {}};
            continue;
        }
        if (!in)
            continue;
        if (line.rfind("Rss:", 0) == 0)
            found.RssKb = std::stoul(line.substr(4));
        else if (line.rfind("VmFlags:", 0) == 0)
            found.Flags = line.substr(8);
    }
    return found;
}

bool LargePagesOffered()
{
    // The kernel puts brackets around the active choice, as in "always [madvise] never". An
    // unreadable file leaves the text empty and counts as not offered.
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

// Runs in a child of its own: the settings it makes are the process's.
int PreparedHeapChecks()
{
    int faults = 0;
    const auto fail = [&](const char *What) {
        std::cerr << "failed: " << What << '\n';
        ++faults;
    };
    ProgramHeap::Prepare();
    // The break is one past the heap's last byte, hence the lookup at brk - 1.
    const auto brk = std::uintptr_t(sbrk(0));
    const TMapping heap = MappingAt(brk - 1);
    if (heap.End - heap.Begin < ProgramHeap::Room)
        fail("the heap has the room");
    if (heap.RssKb * 1024 > ProgramHeap::Room / 2)
        fail("the room is not touched");
    if (LargePagesOffered() && heap.Flags.find(" hg") == std::string::npos)
        fail("the room asks for large pages");
    // Blocks of the start's sizes come from the room, and giving back a large one keeps it.
    void *large = std::malloc(std::size_t(8) << 20);
    const auto at = std::uintptr_t(large);
    if (!(heap.Begin <= at && at < heap.End))
        fail("an 8 MB block comes from the room");
    std::free(large);
    if (std::uintptr_t(sbrk(0)) != brk)
        fail("the heap keeps its room after a free");
    return faults == 0 ? 0 : 1;
}

TEST(ProgramHeap, TheHeapGetsItsRoomUntouchedAskingForLargePagesAndKeepsIt)
{
    // This style runs the test program afresh for the child instead of only forking, so earlier
    // tests have not already shaped the heap.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PreparedHeapChecks()), ::testing::ExitedWithCode(0), "");
}

} // namespace
