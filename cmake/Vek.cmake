# One way to declare every library, test and benchmark of the project.

find_program(CCACHE_PROGRAM ccache)
# Several clones, build types and the fuzz builds share the cache; at ccache's default 5 GB it evicted the
# precompiled header, whose rebuild (GCC's is not byte-identical run to run) made every later object miss.
set(VEK_CCACHE_MAXSIZE "20G" CACHE STRING "Size limit of the shared build cache")
# The fuzz build takes the objects it compiles without instrumentation from the test build's folder, where that
# compiled them from the same sources (cmake/compile-launcher; scripts/fuzz-build names the folder).
set(VEK_REUSE_OBJECTS_FROM "" CACHE PATH "The fuzz build copies its uninstrumented objects from this build folder")
set(_reuse "")
if(VEK_REUSE_OBJECTS_FROM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_reuse VEK_REUSE_OBJECTS=${VEK_REUSE_OBJECTS_FROM})
endif()
if(CCACHE_PROGRAM OR _reuse)
  find_program(VEK_ENV_PROGRAM env REQUIRED)
endif()
if(NOT CCACHE_PROGRAM AND _reuse)
  # Without ccache the launcher runs the compiler itself.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VEK_ENV_PROGRAM} ${_reuse} ${CMAKE_SOURCE_DIR}/cmake/compile-launcher)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
if(CCACHE_PROGRAM)
  # One cache serves every clone on a machine. BASEDIR turns the checkout's absolute paths on the command line into
  # relative ones; NOHASHDIR leaves the working folder out of the hash (debug information names it, see the prefix
  # maps below); the sloppiness is what a precompiled header needs, whose file is newer than the sources using it.
  # The precompiled header is hashed through the checksum cmake/compile-launcher writes beside it. The settings go
  # through the system's small env rather than cmake -E env, whose start costs about 20 ms more on every compile,
  # a third of a cache hit's whole time.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${VEK_ENV_PROGRAM} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${VEK_CCACHE_MAXSIZE}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_PCH_EXTSUM=1 ${_reuse}
      ${CMAKE_SOURCE_DIR}/cmake/compile-launcher ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
  # clang takes a precompiled header through -Xclang arguments, whose absolute paths ccache leaves as they are, so
  # every object of a clang build (the fuzzers) would miss in another clone; it compiles without one instead.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endif()

# A build without debug information (the tests' and CI's, a Release build) links with lld, which links a test
# program in two fifths of gold's time (0.5 s of CPU instead of 1.3); a Debug build with it links with gold (three
# times faster than the default linker), which can leave out the index tables of split debug information.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  check_linker_flag(CXX -fuse-ld=lld VEK_HAVE_LLD)
  check_linker_flag(CXX -fuse-ld=gold VEK_HAVE_GOLD)
  if(VEK_HAVE_LLD AND NOT (VEK_DEBUG_INFO AND CMAKE_BUILD_TYPE STREQUAL "Debug"))
    add_link_options(-fuse-ld=lld)
  elseif(VEK_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
    # The index tables that split debug information brings along (.debug_gnu_pubnames/pubtypes) are two thirds of
    # every test program; gdb finds functions and lines without them. Dropping them keeps a Debug build folder near a
    # third of the size (a full one no longer fills a small disk) and links faster.
    add_link_options($<$<CONFIG:Debug>:LINKER:--strip-debug-gdb>)
  endif()
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The fuzz build: lld links a sanitized fuzz program in a fraction of the default linker's time.
  check_linker_flag(CXX -fuse-ld=lld VEK_HAVE_LLD)
  if(VEK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Charts Network Test)
# Qt's test library defines each target's source and build folders for QFINDTESTDATA, which we do not use: the
# absolute paths would make every test object differ between clones and miss the shared build cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
find_package(SQLite3 REQUIRED)
# The dialect layer relies on RIGHT and FULL joins (3.39) and on UPDATE ... RETURNING (3.35).
set(VEK_SQLITE_MIN_VERSION 3.39)
if(SQLite3_VERSION VERSION_LESS VEK_SQLITE_MIN_VERSION)
  message(FATAL_ERROR "SQLite ${SQLite3_VERSION} is too old: VEK needs SQLite ${VEK_SQLITE_MIN_VERSION} or later.")
endif()
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET proj)
# The name the loader knows a shared library by (its SONAME), for the libraries the program opens on first use
# instead of linking them: PROJ (lib/ovmapbase/ProjApi.cpp), curl (platform/http/CurlApi.cpp), libzip
# (platform/zip/ZipApi.cpp) and muparser (vek/animals/MathParser.cpp).
function(vek_library_soname out name)
  find_library(VEK_${name}_LIBRARY NAMES ${name} HINTS ${ARGN} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${VEK_${name}_LIBRARY} OUTPUT_VARIABLE _headers ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^ \n]+)" _soname "${_headers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "The shared library name of ${VEK_${name}_LIBRARY} cannot be read.")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
vek_library_soname(VEK_PROJ_SONAME proj ${PROJ_LIBRARY_DIRS})
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
vek_library_soname(VEK_CURL_SONAME curl ${CURL_LIBRARY_DIRS})
vek_library_soname(VEK_ZIP_SONAME zip ${LIBZIP_LIBRARY_DIRS})
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
vek_library_soname(VEK_MUPARSER_SONAME muparser ${MUPARSER_LIBRARY_DIRS})
# The rule engine of the vineyard models. Debian ships CLIPS as a static archive beside a versioned shared library
# only, so the archive is linked.
find_path(CLIPS_INCLUDE_DIR clips/clips.h REQUIRED)
find_library(CLIPS_LIBRARY NAMES libclips.a REQUIRED)
add_library(Clips::Clips STATIC IMPORTED)
set_target_properties(Clips::Clips PROPERTIES IMPORTED_LOCATION "${CLIPS_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${CLIPS_INCLUDE_DIR}" INTERFACE_LINK_LIBRARIES m)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

set(VEK_PCH_HEADER "${CMAKE_SOURCE_DIR}/cmake/vek_pch.h")
set(VEK_PCH_DATA_HEADER "${CMAKE_SOURCE_DIR}/cmake/vek_pch_data.h")
set(VEK_PCH_TEST_HEADER "${CMAKE_SOURCE_DIR}/cmake/vek_pch_test.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VEK_PCH_HEADER}" "${VEK_PCH_DATA_HEADER}"
                                                              "${VEK_PCH_TEST_HEADER}")

function(_vek_common_options target)
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Debug information names folders relative to the checkout, so a cached object fits every clone.
  target_compile_options(${target} PRIVATE "-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")
  # The debug information stays whole but beside the objects (.dwo), so the linker does not copy it into every
  # test program: links are several times faster and the build folder and the cache much smaller.
  if(VEK_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-gsplit-dwarf>)
  else()
    # After the build type's -g, so it wins.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g0>)
  endif()
  if(VEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  get_property(_moc_targets GLOBAL PROPERTY VEK_MOC_TARGETS)
  if(NOT _moc_targets)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _vek_moc_where_needed)
  endif()
  set_property(GLOBAL APPEND PROPERTY VEK_MOC_TARGETS ${target})
  # All our targets share one set of flags, so they can share one precompiled header (one per library kind, and
  # one more per kind for the test programs, with the test framework).
  get_target_property(_kind ${target} VEK_KIND)
  get_target_property(_test ${target} VEK_TEST)
  set(_pch vek_pch)
  if(_kind STREQUAL "data")
    set(_pch vek_pch_data)
  endif()
  if(_test)
    string(APPEND _pch _test)
  endif()
  if(TARGET ${_pch} AND NOT target MATCHES "^vek_pch")
    target_precompile_headers(${target} REUSE_FROM ${_pch})
  endif()
endfunction()

# Automatic moc only for targets with something to moc. Most targets (nearly every test program) have no QObject
# class of their own, but automatic moc still runs a scan step for each of them in every fresh build folder (no cache
# saves it) and compiles an empty file against the precompiled header. Called once every folder has made its
# targets, as sources may be added after a target is declared. What automatic moc would look at is scanned here the
# same way: each source, and the headers beside a source file of the same name; a target with a source that does not
# exist yet (generated) keeps automatic moc. A class that needs moc but escaped the scan fails to link (its vtable).
set(VEK_MOC_REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<][^\">]*(moc_[^\">]*|\\.moc)[\">]")
# The headers beside a source of the same name that hold something to moc.
function(_vek_moc_headers file out)
  set(_headers "")
  if(file MATCHES "\\.(cpp|cc|cxx)$")
    cmake_path(REMOVE_EXTENSION file LAST_ONLY OUTPUT_VARIABLE _stem)
    foreach(_ext .h .hpp .hxx _p.h)
      if(EXISTS "${_stem}${_ext}")
        file(STRINGS "${_stem}${_ext}" _hit REGEX "${VEK_MOC_REGEX}" LIMIT_COUNT 1)
        if(_hit)
          list(APPEND _headers "${_stem}${_ext}")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} "${_headers}" PARENT_SCOPE)
endfunction()
# Whether automatic moc has to see a source: it or a header beside it of the same name holds something to moc, or
# it does not exist yet (generated).
function(_vek_file_needs_moc file out)
  if(NOT EXISTS "${file}")
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  file(STRINGS "${file}" _hit REGEX "${VEK_MOC_REGEX}" LIMIT_COUNT 1)
  if(NOT _hit)
    _vek_moc_headers("${file}" _hit)
  endif()
  if(_hit)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

function(_vek_moc_where_needed)
  get_property(_targets GLOBAL PROPERTY VEK_MOC_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_srcs ${_target} SOURCES)
    get_target_property(_dir ${_target} SOURCE_DIR)
    set(_needed OFF)
    foreach(_src IN LISTS _srcs)
      if(_src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY "${_dir}" NORMALIZE OUTPUT_VARIABLE _file)
      _vek_file_needs_moc("${_file}" _needed)
      if(_needed)
        break()
      endif()
    endforeach()
    if(NOT _needed)
      set_target_properties(${_target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# The sources of a test program or a library are compiled up to sixteen to a unit: the headers every file includes
# (the test framework, widgets, fixtures) are read, and the templates they all use instantiated, once for the sixteen
# instead of once for each (the livestock library: 50 s of CPU file by file, 23 s eight to a unit, 19 s sixteen).
# CMake's own unity build names each file by its absolute path, so a unit would miss the shared build cache in every
# other clone; these units name the files from the checkout's top, which is on every target's include path. Left out
# and compiled alone: a file automatic moc must see (a QObject class of its own, a moc include), and the files a
# target lists under ALONE (what they define clashes with another file's). A library's object file links
# into a program when the program refers to anything in it, so a program now holds all of a unit's files or none.
# A test program's files go up to sixty-four to a unit, nearly every program in one: nothing links a part of it, and
# its files share the most (a cold build of the map, record and animal form tests takes 15% less CPU than sixteen to a
# unit). A library stays at sixteen, so a program links only the part of it that it uses.
# Called after _vek_moc_where_needed, which reads the sources as declared.
set(VEK_UNITY_BATCH 16 CACHE STRING "Source files compiled together in one unit (1 compiles each alone)")
set(VEK_UNITY_TEST_BATCH 64 CACHE STRING "Source files of a test program compiled together in one unit")
# Asks for a target's sources to be compiled in units, but for the files named in alone.
function(_vek_compile_in_units target alone)
  get_property(_unity_targets GLOBAL PROPERTY VEK_UNITY_TARGETS)
  if(NOT _unity_targets)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _vek_unity_where_asked)
  endif()
  set_property(GLOBAL APPEND PROPERTY VEK_UNITY_TARGETS ${target})
  set_target_properties(${target} PROPERTIES VEK_ALONE "${alone}")
endfunction()
function(_vek_unity_where_asked)
  get_property(_targets GLOBAL PROPERTY VEK_UNITY_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_srcs ${_target} SOURCES)
    get_target_property(_dir ${_target} SOURCE_DIR)
    get_target_property(_bin ${_target} BINARY_DIR)
    get_target_property(_alone ${_target} VEK_ALONE)
    get_target_property(_test ${_target} VEK_TEST)
    set(_per_unit ${VEK_UNITY_BATCH})
    if(_test AND VEK_UNITY_BATCH GREATER 1)
      set(_per_unit ${VEK_UNITY_TEST_BATCH})
    endif()
    # An ALONE entry "a.cpp+b.cpp" names files that clash with the others but not with each other: they make a unit
    # of their own.
    set(_groups "")
    set(_grouped "")
    foreach(_entry IN LISTS _alone)
      if(_entry MATCHES "\\+")
        string(REPLACE "+" ";" _members "${_entry}")
        list(APPEND _grouped ${_members})
        list(APPEND _groups "${_entry}")
      endif()
    endforeach()
    set(_unique "${_grouped}")
    list(REMOVE_DUPLICATES _unique)
    if(NOT "${_unique}" STREQUAL "${_grouped}")
      message(FATAL_ERROR "${_target}: ALONE names a file in two groups (${_grouped})")
    endif()
    list(FILTER _alone EXCLUDE REGEX "\\+")
    list(APPEND _alone ${_grouped})
    set(_kept "")
    set(_batch "")
    set(_units "")
    set(_names "")
    set(_group_files "")
    foreach(_src IN LISTS _srcs)
      if(_src MATCHES "^\\$<")
        list(APPEND _kept "${_src}")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY "${_dir}" NORMALIZE OUTPUT_VARIABLE _file)
      cmake_path(GET _file FILENAME _name)
      list(APPEND _names "${_name}")
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${_file}" NORMALIZE _inside)
      # On its own unless it is one of our .cpp files, not listed ALONE, that automatic moc need not see itself: one
      # without a class to moc or an include of moc output. A header beside it of the same name that has a class to
      # moc automatic moc finds as well among the target's sources, where it goes.
      set(_own ON)
      if(_inside AND _file MATCHES "\\.cpp$" AND NOT _name IN_LIST _alone AND EXISTS "${_file}")
        file(STRINGS "${_file}" _hit REGEX "${VEK_MOC_REGEX}" LIMIT_COUNT 1)
        if(NOT _hit)
          set(_own OFF)
          _vek_moc_headers("${_file}" _headers)
          list(APPEND _kept ${_headers})
        endif()
      endif()
      if(_own AND _name IN_LIST _grouped AND _inside AND _file MATCHES "\\.cpp$")
        file(STRINGS "${_file}" _hit REGEX "${VEK_MOC_REGEX}" LIMIT_COUNT 1)
        if(NOT _hit)
          set(_own OFF)
          _vek_moc_headers("${_file}" _headers)
          list(APPEND _kept ${_headers})
          cmake_path(RELATIVE_PATH _file BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE _rel)
          list(APPEND _group_files "${_name}=${_rel}")
          continue()
        endif()
      endif()
      if(_own)
        list(APPEND _kept "${_file}")
      else()
        cmake_path(RELATIVE_PATH _file BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE _rel)
        list(APPEND _batch "${_rel}")
      endif()
    endforeach()
    # A name that is no source (a file renamed, a slip of the keys) would otherwise be passed over in silence.
    foreach(_name IN LISTS _alone)
      if(NOT _name IN_LIST _names)
        message(FATAL_ERROR "${_target}: ALONE names ${_name}, which is not one of its sources")
      endif()
    endforeach()
    # The units of the ALONE groups (a member automatic moc must see stays on its own).
    set(_group_units "")
    foreach(_entry IN LISTS _groups)
      string(REPLACE "+" ";" _members "${_entry}")
      set(_text "")
      foreach(_member IN LISTS _members)
        foreach(_pair IN LISTS _group_files)
          if(_pair MATCHES "^([^=]+)=(.*)$" AND CMAKE_MATCH_1 STREQUAL _member)
            string(APPEND _text "#include \"${CMAKE_MATCH_2}\"\n")
          endif()
        endforeach()
      endforeach()
      if(NOT _text STREQUAL "")
        list(APPEND _group_units "${_text}")
      endif()
    endforeach()
    list(LENGTH _batch _count)
    if((_count LESS 2 AND NOT _group_units) OR _per_unit LESS 2)
      continue()
    endif()
    # As many units as the batch size asks, the files shared out evenly among them.
    set(_size 1)
    if(_count GREATER 0)
      math(EXPR _size "(${_count} + ${_per_unit} - 1) / ${_per_unit}")
      math(EXPR _size "(${_count} + ${_size} - 1) / ${_size}")
    endif()
    set(_index 0)
    set(_text "")
    set(_in 0)
    foreach(_rel IN LISTS _batch)
      string(APPEND _text "#include \"${_rel}\"\n")
      math(EXPR _in "${_in} + 1")
      if(_in EQUAL _size)
        list(APPEND _units "${_text}")
        set(_text "")
        set(_in 0)
      endif()
    endforeach()
    if(_in GREATER 0)
      list(APPEND _units "${_text}")
    endif()
    list(APPEND _units ${_group_units})
    list(REMOVE_DUPLICATES _kept)
    set(_sources "${_kept}")
    foreach(_unit IN LISTS _units)
      set(_out "${_bin}/${_target}_unit_${_index}.cpp")
      # Written only when it changes, so a new configure run recompiles nothing.
      file(CONFIGURE OUTPUT "${_out}" CONTENT "// Made by the build: source files compiled as one unit.\n${_unit}" @ONLY)
      list(APPEND _sources "${_out}")
      math(EXPR _index "${_index} + 1")
    endforeach()
    set_property(TARGET ${_target} PROPERTY SOURCES ${_sources})
    # A type of a file's anonymous namespace used in a class of that file warns once the file is included.
    target_compile_options(${_target} PRIVATE -Wno-subobject-linkage)
  endforeach()
endfunction()

# The shared precompiled headers: Qt and the standard library, built once for each library kind, and for the test
# programs of each kind with the test framework as well (a test file compiled alone takes a second less).
# The headers are named by <...>, not by path, so the generated header holds no absolute path of this checkout and
# the precompiled header (and every compile that uses it) hashes alike in every clone.
function(_vek_pch_headers out)
  set(_all "")
  foreach(_file IN LISTS ARGN)
    file(STRINGS "${_file}" _pch_lines REGEX "^#include <")
    list(TRANSFORM _pch_lines REPLACE "^#include (<[^>]+>).*$" "\\1")
    list(APPEND _all ${_pch_lines})
  endforeach()
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()
if(NOT TARGET vek_pch)
  add_library(vek_pch STATIC "${CMAKE_SOURCE_DIR}/cmake/vek_pch.cpp")
  target_link_libraries(vek_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  _vek_common_options(vek_pch)
  _vek_pch_headers(_pch_lines "${VEK_PCH_HEADER}")
  target_precompile_headers(vek_pch PRIVATE ${_pch_lines})
endif()
if(NOT TARGET vek_pch_data)
  add_library(vek_pch_data STATIC "${CMAKE_SOURCE_DIR}/cmake/vek_pch.cpp")
  set_target_properties(vek_pch_data PROPERTIES VEK_KIND data)
  target_link_libraries(vek_pch_data PUBLIC Qt6::Core Qt6::Gui)
  _vek_common_options(vek_pch_data)
  _vek_pch_headers(_pch_lines "${VEK_PCH_DATA_HEADER}")
  target_precompile_headers(vek_pch_data PRIVATE ${_pch_lines})
endif()
if(VEK_BUILD_TESTS AND NOT TARGET vek_pch_test)
  # The tests' flags: the test framework's defines and include folders.
  add_library(vek_pch_test STATIC "${CMAKE_SOURCE_DIR}/cmake/vek_pch.cpp")
  target_link_libraries(vek_pch_test PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest Qt6::Test)
  _vek_common_options(vek_pch_test)
  _vek_pch_headers(_pch_lines "${VEK_PCH_HEADER}" "${VEK_PCH_TEST_HEADER}")
  target_precompile_headers(vek_pch_test PRIVATE ${_pch_lines})
  add_library(vek_pch_data_test STATIC "${CMAKE_SOURCE_DIR}/cmake/vek_pch.cpp")
  set_target_properties(vek_pch_data_test PROPERTIES VEK_KIND data)
  target_link_libraries(vek_pch_data_test PUBLIC Qt6::Core Qt6::Gui GTest::gtest Qt6::Test)
  _vek_common_options(vek_pch_data_test)
  _vek_pch_headers(_pch_lines "${VEK_PCH_DATA_HEADER}" "${VEK_PCH_TEST_HEADER}")
  target_precompile_headers(vek_pch_data_test PRIVATE ${_pch_lines})
endif()

# vek_add_library(name [KIND data|widgets] SOURCES ... [DEPENDS ...] [ALONE file ...])
# A data library links Qt Core and Gui only and may depend on data libraries only (scripts/check-floors checks the
# whole graph); a widget library links Qt Widgets as well. Without KIND a library is a widget library. ALONE as for
# vek_add_test.
function(vek_add_library name)
  cmake_parse_arguments(ARG "" "KIND" "SOURCES;DEPENDS;ALONE" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND widgets)
  endif()
  if(NOT ARG_KIND MATCHES "^(data|widgets)$")
    message(FATAL_ERROR "vek_add_library(${name}): KIND is data or widgets, not ${ARG_KIND}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES VEK_KIND ${ARG_KIND})
  _vek_compile_in_units(${name} "${ARG_ALONE}")
  if(ARG_KIND STREQUAL "data")
    if("Qt6::Widgets" IN_LIST ARG_DEPENDS)
      message(FATAL_ERROR "vek_add_library(${name}): a data library does not link Qt6::Widgets")
    endif()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPENDS})
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPENDS})
  endif()
  _vek_common_options(${name})
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/VekDataTests.cmake")

# vek_add_test(name [KIND data|widgets] [OWN_MAIN] SOURCES ... [DEPENDS ...] [SLOW test ...] [ALONE file ...])
# KIND is that of the libraries tested: a data test runs under a QGuiApplication and links no Qt Widgets, not even
# through the libraries it links (checked at the end of the configure step; its test support is vek_test_data, not
# the forms' vek_test_support); without KIND a test is a widget test with a QApplication.
# SLOW names the test cases that take far longer than the rest (kill and crash loops, several processes): CTest
# starts them first, so they run beside the quick ones instead of after them on a machine with few cores.
# OWN_MAIN: the sources bring their own main (a test of the application object itself), which calls
# TestSupport::RunTests with it.
# ALONE names source files (by file name) compiled on their own instead of with the others (see
# _vek_unity_where_asked): a file that defines a name another file of the program defines too. Files joined by "+"
# (ALONE a.cpp+b.cpp) clash with the others but not with each other, and make a unit of their own.
function(vek_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "KIND" "SOURCES;DEPENDS;SLOW;ALONE" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND widgets)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES VEK_TEST ON)
  _vek_compile_in_units(${name} "${ARG_ALONE}")
  if(ARG_KIND STREQUAL "data")
    foreach(_dep Qt6::Widgets vek_test_support)
      if(_dep IN_LIST ARG_DEPENDS)
        message(FATAL_ERROR "vek_add_test(${name}): a data test does not link ${_dep}")
      endif()
    endforeach()
    set_target_properties(${name} PROPERTIES VEK_KIND data)
    target_link_libraries(${name} PRIVATE vek_testmain_data)
    vek_check_data_test(${name})
  elseif(ARG_KIND STREQUAL "widgets")
    if(ARG_OWN_MAIN)
      target_link_libraries(${name} PRIVATE vek_testbase Qt6::Widgets)
    else()
      target_link_libraries(${name} PRIVATE vek_testmain)
    endif()
  else()
    message(FATAL_ERROR "vek_add_test(${name}): KIND is data or widgets, not ${ARG_KIND}")
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock Qt6::Test ${ARG_DEPENDS})
  _vek_common_options(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  if(ARG_SLOW)
    # Read by CTest after the discovered tests (include files run in the order they were added).
    set(_slow "${CMAKE_CURRENT_BINARY_DIR}/${name}_slow.cmake")
    list(JOIN ARG_SLOW "\" \"" _names)
    file(WRITE "${_slow}" "set_tests_properties(\"${_names}\" PROPERTIES COST 1000)\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_slow}")
  endif()
endfunction()

# vek_add_benchmark(name SOURCES ... [DEPENDS ...])
function(vek_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Widgets for the shared precompiled header, whatever the kind of the libraries measured.
  target_link_libraries(${name} PRIVATE benchmark::benchmark Qt6::Widgets ${ARG_DEPENDS})
  _vek_common_options(${name})
  # Benches that open databases made from the schema files find them made, in a fresh build folder too.
  if(VEK_BUILD_TESTS)
    add_dependencies(${name} schema_databases)
  endif()
endfunction()

# vek_fuzz_instrument(library...): the libraries a fuzz target runs, compiled for libFuzzer's coverage and the
# address and undefined-behaviour sanitizers (their shared precompiled header is compiled without them).
function(vek_fuzz_instrument)
  foreach(_lib IN LISTS ARGN)
    target_compile_options(${_lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    set_target_properties(${_lib} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# vek_add_fuzz_target(reader SOURCES ... LIBRARIES ...): the libFuzzer program <reader>_fuzz that scripts/fuzz-reader
# finds by that name.
function(vek_add_fuzz_target reader)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${reader}_fuzz ${ARG_SOURCES})
  # Automatic moc only where a source needs it, as for every other target (most need none).
  set_property(GLOBAL APPEND PROPERTY VEK_MOC_TARGETS ${reader}_fuzz)
  target_link_libraries(${reader}_fuzz PRIVATE ${ARG_LIBRARIES})
  target_include_directories(${reader}_fuzz PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_options(${reader}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${reader}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
