/*
 * Describes the fixed-column and comma-separated records exchanged with herd recording systems,
 * and turns text lines into import objects and society objects back into text lines. Each layout
 * is a table of columns in file order. The cutters walk such a table to slice a line and hand the
 * fields to a record's Assign, while the writers walk it to pad fields and join them. Both sides
 * find a field by its index in the table, so column order and object field order must stay in
 * step. An EBV file's header has to be read first, because the version it yields decides which
 * detail columns are expected.
 */
#include "vek/animals/RecordLayouts.h"

#include <algorithm>

namespace RecordLayouts {

// The columns follow one another without gaps: the next to last number of a row is its 1-based
// start, and each start equals the previous start plus the previous width. The last column starts
// at 82 and is 8 wide, so a record has 89 characters. Changing a width means moving all later
// starts as well.
const TLayout &BreedPlanWeight()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The other layout functions work the same way.
    static const TLayout layout{{
        {7, "Owner Herd", 0, "", "", 0, 0, 0, 7, 1, 0},
        {19, "Animal Ident (Society)", 0, "", "", 0, 0, 0, 19, 8, 0},
        {1, "Weight Type", 0, "", "", 0, 0, 0, 1, 27, 0},
        {1, "Further Test", 0, "", "", 0, 0, 0, 1, 28, 0},
        {1, "Disposal Code", 0, "", "", 0, 0, 0, 1, 29, 0},
        {8, "Weight Date", 0, "", "", 0, 0, 0, 8, 30, 0},
        {4, "Weight", 0, "", "", 0, 0, 0, 4, 38, 0},
        {3, "Management Group", 0, "", "", 0, 0, 0, 3, 42, 0},
        {1, "Desexed", 0, "", "", 0, 0, 0, 1, 45, 0},
        {4, "Hip Height (mm)", 0, "", "", 0, 0, 0, 4, 46, 0},
        {3, "Scrotal Size (mm)", 0, "", "", 0, 0, 0, 3, 50, 0},
        {2, "Serving Capacity - Time", 0, "", "", 0, 0, 0, 2, 53, 0},
        {2, "Serving Capacity - Serves", 0, "", "", 0, 0, 0, 2, 55, 0},
        {1, "Analysis Indicator", 0, "", "", 0, 0, 0, 1, 57, 0},
        {3, "Days on Feed", 0, "", "", 0, 0, 0, 3, 58, 0},
        {2, "Scan P8 Rump Fat (mm)", 0, "", "", 0, 0, 0, 2, 61, 0},
        {2, "Scan Rib Fat (mm)", 0, "", "", 0, 0, 0, 2, 63, 0},
        {3, "Scan EMA (sq cm)", 0, "", "", 0, 0, 0, 3, 65, 0},
        {3, "Scan Average Intramuscular Fat % (tenth)", 0, "", "", 0, 0, 0, 3, 68, 0},
        {1, "Number of I/M Fat Scans in average", 0, "", "", 0, 0, 0, 1, 71, 0},
        {4, "Live Muscle Score", 0, "", "", 0, 0, 0, 4, 72, 0},
        {6, "Scanner Accreditation Number", 0, "", "", 0, 0, 0, 6, 76, 0},
        {8, "Desexed Date", 0, "", "", 0, 0, 0, 8, 82, 0},
    }};
    return layout;
}

// Totals 249 characters: the last column starts at 244 and is 6 wide. That filler column is part
// of the record length and cannot be dropped.
const TLayout &BreedPlanAnimalA()
{
    static const TLayout layout{{
        {7, "Society Code", 0, "", "", 0, 0, 0, 7, 1, 0},
        {7, "Owner Herd", 0, "", "", 0, 0, 0, 7, 8, 0},
        {11, "Tattoo", 0, "", "", 0, 0, 0, 11, 15, 0},
        {1, "Sex", 0, "", "", 0, 0, 0, 1, 26, 0},
        {8, "BirthDate", 0, "", "", 0, 0, 0, 8, 27, 0},
        {20, "Name Prefix", 0, "", "", 0, 0, 0, 20, 35, 0},
        {20, "Name Suffix", 0, "", "", 0, 0, 0, 20, 55, 0},
        {19, "DamID", 0, "", "", 0, 0, 0, 19, 75, 0},
        {11, "DamTattoo", 0, "", "", 0, 0, 0, 11, 94, 0},
        {19, "SireID", 0, "", "", 0, 0, 0, 19, 105, 0},
        {11, "SireTattoo", 0, "", "", 0, 0, 0, 11, 124, 0},
        {1, "Service Code", 0, "", "", 0, 0, 0, 1, 135, 0},
        {8, "Mating Date", 0, "", "", 0, 0, 0, 8, 136, 0},
        {1, "Correct/Remate", 0, "", "", 0, 0, 0, 1, 144, 0},
        {1, "Fate", 0, "", "", 0, 0, 0, 1, 145, 0},
        {1, "Number in Birth", 0, "", "", 0, 0, 0, 1, 146, 0},
        {2, "Registration Status", 0, "", "", 0, 0, 0, 2, 147, 0},
        {1, "Calving Ease", 0, "", "", 0, 0, 0, 1, 149, 0},
        {1, "By ET", 0, "", "", 0, 0, 0, 1, 150, 0},
        {2, "Grade", 0, "", "", 0, 0, 0, 2, 151, 0},
        {1, "Horn Status", 0, "", "", 0, 0, 0, 1, 153, 0},
        {1, "Mating Grp", 0, "", "", 0, 0, 0, 1, 154, 0},
        {1, "Brand Code", 0, "", "", 0, 0, 0, 1, 155, 0},
        {1, "Certif. Required", 0, "", "", 0, 0, 0, 1, 156, 0},
        {1, "Bought in Calf", 0, "", "", 0, 0, 0, 1, 157, 0},
        {4, "Calving Year", 0, "", "", 0, 0, 0, 4, 158, 0},
        {8, "Breed", 0, "", "", 0, 0, 0, 8, 162, 0},
        {7, "Breeder Herd", 0, "", "", 0, 0, 0, 7, 170, 0},
        {2, "Colour Type", 0, "", "", 0, 0, 0, 2, 177, 0},
        {2, "Colour1", 0, "", "", 0, 0, 0, 2, 179, 0},
        {2, "Colour2", 0, "", "", 0, 0, 0, 2, 181, 0},
        {2, "Colour3", 0, "", "", 0, 0, 0, 2, 183, 0},
        {1, "Fullblood", 0, "", "", 0, 0, 0, 1, 185, 0},
        {8, "Blood Case No.", 0, "", "", 0, 0, 0, 8, 186, 0},
        {1, "Horned Appendix Register", 0, "", "", 0, 0, 0, 1, 194, 0},
        {1, "Abnormal", 0, "", "", 0, 0, 0, 1, 195, 0},
        {1, "Freemartin", 0, "", "", 0, 0, 0, 1, 196, 0},
        {1, "Appraisal", 0, "", "", 0, 0, 0, 1, 197, 0},
        {19, "Animal Ident (Society)", 0, "", "", 0, 0, 0, 19, 198, 0},
        {18, "Other Ident", 0, "", "", 0, 0, 0, 18, 217, 0},
        {8, "Inspection Date", 0, "", "", 0, 0, 0, 8, 235, 0},
        {1, "Sex of Twin", 0, "", "", 0, 0, 0, 1, 243, 0},
        {6, "Not Used", 0, "", "", 0, 0, 0, 6, 244, 0},
    }};
    return layout;
}

// Also 249 characters, the same length as the A record. The columns without a name still take up
// their width; removing one would shift everything behind it.
const TLayout &BreedPlanAnimalB()
{
    static const TLayout layout{{
        {4, "Birth Weight", 0, "", "", 0, 0, 0, 4, 1, 0},
        {1, "Birth Mgt. Grp", 0, "", "", 0, 0, 0, 1, 5, 0},
        {3, "Left Eye Pigment", 0, "", "", 0, 0, 0, 3, 6, 0},
        {3, "Right Eye Pigment", 0, "", "", 0, 0, 0, 3, 9, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 12, 0},
        {6, "", 0, "", "", 0, 0, 0, 6, 15, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 21, 0},
        {6, "", 0, "", "", 0, 0, 0, 6, 24, 0},
        {19, "Recipient Dam ID", 0, "", "", 0, 0, 0, 19, 30, 0},
        {8, "Flush Date", 0, "", "", 0, 0, 0, 8, 49, 0},
        {8, "Implant Date", 0, "", "", 0, 0, 0, 8, 57, 0},
        {19, "Foster DAM ID", 0, "", "", 0, 0, 0, 19, 65, 0},
        {1, "Sire Permit", 0, "", "", 0, 0, 0, 1, 84, 0},
        {1, "Dam Permit", 0, "", "", 0, 0, 0, 1, 85, 0},
        {19, "AI Certificate No", 0, "", "", 0, 0, 0, 19, 86, 0},
        {19, "ET Certificate No", 0, "", "", 0, 0, 0, 19, 105, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 124, 0},
        {11, "", 0, "", "", 0, 0, 0, 11, 143, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 154, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 155, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 163, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 164, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 172, 0},
        {19, "Nat Certificate No", 0, "", "", 0, 0, 0, 19, 180, 0},
        {19, "Embryo Ref. No.", 0, "", "", 0, 0, 0, 19, 199, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 218, 0},
        {6, "", 0, "", "", 0, 0, 0, 6, 221, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 227, 0},
        {6, "", 0, "", "", 0, 0, 0, 6, 230, 0},
        {2, "Birth Date Accuracy", 0, "", "", 0, 0, 0, 2, 236, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 238, 0},
        {11, "", 0, "", "", 0, 0, 0, 11, 239, 0},
    }};
    return layout;
}

// The first eight columns, 44 characters in all, belong to every version from 0 up. The six
// columns of 32 characters count only from version 4.2, which brings the line to 236. The record
// type and the version text come first, so they can be cut before the version is known.
const TLayout &EBVHeader()
{
    static const TLayout layout{{
        {1, "", 0, "", "", 0, 0, 0, 1, 1, 0},
        {5, "", 0, "", "", 0, 0, 0, 5, 2, 0},
        {7, "", 0, "", "", 0, 0, 0, 7, 7, 0},
        {7, "", 0, "", "", 0, 0, 0, 7, 14, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 21, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 22, 0},
        {5, "", 0, "", "", 0, 0, 0, 5, 30, 0},
        {10, "", 0, "", "", 0, 0, 0, 10, 35, 0},
        {32, "", 0, "", "", 0, 0, 0, 32, 45, 4.2},
        {32, "", 0, "", "", 0, 0, 0, 32, 77, 4.2},
        {32, "", 0, "", "", 0, 0, 0, 32, 109, 4.2},
        {32, "", 0, "", "", 0, 0, 0, 32, 141, 4.2},
        {32, "", 0, "", "", 0, 0, 0, 32, 173, 4.2},
        {32, "", 0, "", "", 0, 0, 0, 32, 205, 4.2},
    }};
    return layout;
}

// The last number of a row is the lowest file version that has the column. Before 4.0 a record
// ends with the long calving year at 167 + 4 - 1 = 170 characters, from 4.0 it has 231 and from
// 4.2 it has 268. New columns of a later version belong at the end, since a column inserted in
// between would shift the start of older ones.
const TLayout &EBVDetail()
{
    // The row marked kNever has start 0 and takes no room in the line: the column before it ends
    // at 231 and the one after it starts at 232. It still holds an index, so the fields behind it
    // keep their places in the record object.
    static const TLayout layout{{
        {19, "", 0, "", "", 0, 0, 0, 19, 1, 0},
        {2, "Calving Year", 1, "", "", 0, 0, 0, 2, 20, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 22, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 23, 0},
        {1, "Registration Status", 1, "", "", 0, 0, 0, 1, 24, 0},
        {1, "Owner Herd", 1, "", "", 0, 0, 0, 1, 25, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 26, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 45, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 46, 0},
        {5, "Birth Weight EBV", 0, "", "", 0, 0, 0, 5, 47, 0},
        {4, "200 Day Milk EBV", 0, "", "", 0, 0, 0, 4, 52, 0},
        {4, "200 Day Growth EBV", 0, "", "", 0, 0, 0, 4, 56, 0},
        {4, "400 Day Weight EBV", 0, "", "", 0, 0, 0, 4, 60, 0},
        {4, "600 Day Weight EBV", 0, "", "", 0, 0, 0, 4, 64, 0},
        {4, "900 Day Weight EBV", 0, "", "", 0, 0, 0, 4, 68, 0},
        {4, "Maternal Value EBV", 0, "", "", 0, 0, 0, 4, 72, 0},
        {5, "Birth Weight Maternal EBV", 0, "", "", 0, 0, 0, 5, 76, 0},
        {5, "Gestation Length EBV", 0, "", "", 0, 0, 0, 5, 81, 0},
        {5, "Scrotal Size EBV", 0, "", "", 0, 0, 0, 5, 86, 0},
        {5, "Days To Calving EBV", 0, "", "", 0, 0, 0, 5, 91, 0},
        {5, "Rib Fat EBV", 0, "", "", 0, 0, 0, 5, 96, 0},
        {5, "Rump Fat EBV", 0, "", "", 0, 0, 0, 5, 101, 0},
        {5, "Eye Muscle Area EBV", 0, "", "", 0, 0, 0, 5, 106, 0},
        {5, "ETMY EBV", 0, "", "", 0, 0, 0, 5, 111, 0},
        {5, "EMY% EBV", 0, "", "%", 0, 0, 0, 5, 116, 0},
        {5, "Calving Ease Direct EBV", 0, "", "", 0, 0, 0, 5, 121, 0},
        {5, "Calving Ease Maternal EBV", 0, "", "", 0, 0, 0, 5, 126, 0},
        {2, "Birth Weight ACC", 0, "", "%", 0, 0, 0, 2, 131, 0},
        {2, "200 Day Milk ACC", 0, "", "%", 0, 0, 0, 2, 133, 0},
        {2, "200 Day Growth ACC", 0, "", "%", 0, 0, 0, 2, 135, 0},
        {2, "400 Day Growth ACC", 0, "", "%", 0, 0, 0, 2, 137, 0},
        {2, "600 Day Weight ACC", 0, "", "%", 0, 0, 0, 2, 139, 0},
        {2, "900 Day Weight ACC", 0, "", "%", 0, 0, 0, 2, 141, 0},
        {2, "Maternal Value ACC", 0, "", "%", 0, 0, 0, 2, 143, 0},
        {2, "Birth Weight Maternal ACC", 0, "", "%", 0, 0, 0, 2, 145, 0},
        {2, "Gestation Length ACC", 0, "", "%", 0, 0, 0, 2, 147, 0},
        {2, "Scrotal Size ACC", 0, "", "%", 0, 0, 0, 2, 149, 0},
        {2, "Days To Calving ACC", 0, "", "%", 0, 0, 0, 2, 151, 0},
        {2, "Rib Fat ACC", 0, "", "%", 0, 0, 0, 2, 153, 0},
        {2, "Rump Fat ACC", 0, "", "%", 0, 0, 0, 2, 155, 0},
        {2, "Eye Muscle Area ACC", 0, "", "%", 0, 0, 0, 2, 157, 0},
        {2, "ETMY ACC", 0, "", "%", 0, 0, 0, 2, 159, 0},
        {2, "EMY% ACC", 0, "", "%", 0, 0, 0, 2, 161, 0},
        {2, "Calving Ease Direct ACC", 0, "", "%", 0, 0, 0, 2, 163, 0},
        {2, "Calving Ease Maternal ACC", 0, "", "%", 0, 0, 0, 2, 165, 0},
        {4, "Calving Year (Long)", 0, "", "", 0, 0, 0, 4, 167, 0},
        {4, "Mature Cow Weight EBV", 0, "", "", 0, 0, 0, 4, 171, 4.0},
        {4, "Carcass Weight EBV", 0, "", "", 0, 0, 0, 4, 175, 4.0},
        {5, "Carcass Rib Fat EBV", 0, "", "", 0, 0, 0, 5, 179, 4.0},
        {5, "Carcass Rump Fat EBV", 0, "", "", 0, 0, 0, 5, 184, 4.0},
        {5, "Carcass EMA EBV", 0, "", "", 0, 0, 0, 5, 189, 4.0},
        {5, "Carcass Retail Beef Yield EBV", 0, "", "", 0, 0, 0, 5, 194, 4.0},
        {5, "Carcass Intramuscular Fat EBV", 0, "", "", 0, 0, 0, 5, 199, 4.0},
        {5, "Carcass Tenderness EBV", 0, "", "", 0, 0, 0, 5, 204, 4.0},
        {5, "Net Feed Efficiency EBV", 0, "", "", 0, 0, 0, 5, 209, 4.0},
        {2, "Mature Cow Weight ACC", 0, "", "%", 0, 0, 0, 2, 214, 4.0},
        {2, "Carcass Weight ACC", 0, "", "%", 0, 0, 0, 2, 216, 4.0},
        {2, "Carcass Rib Fat ACC", 0, "", "%", 0, 0, 0, 2, 218, 4.0},
        {2, "Carcass Rump Fat ACC", 0, "", "%", 0, 0, 0, 2, 220, 4.0},
        {2, "Carcass EMA ACC", 0, "", "%", 0, 0, 0, 2, 222, 4.0},
        {2, "Carcass Retail Beef Yield ACC", 0, "", "%", 0, 0, 0, 2, 224, 4.0},
        {2, "Carcass Intramuscular Fat ACC", 0, "", "%", 0, 0, 0, 2, 226, 4.0},
        {2, "Carcass Tenderness ACC", 0, "", "%", 0, 0, 0, 2, 228, 4.0},
        {2, "Net Feed Efficiency ACC", 0, "", "%", 0, 0, 0, 2, 230, 4.0},
        {15, "", 0, "", "", 0, 0, 0, 15, 0, kNever},
        {4, "Docility EBV", 0, "", "", 0, 0, 0, 4, 232, 4.2},
        {2, "Docility ACC", 0, "", "%", 0, 0, 0, 2, 236, 4.2},
        {5, "Net Feed Intake EBV", 0, "", "", 0, 0, 0, 5, 238, 4.2},
        {2, "Net Feed Intake ACC", 0, "", "%", 0, 0, 0, 2, 243, 4.2},
        {4, "BreedObject Index 1", 1, "", "", 0, 0, 0, 4, 245, 4.2},
        {4, "BreedObject Index 2", 1, "", "", 0, 0, 0, 4, 249, 4.2},
        {4, "BreedObject Index 3", 1, "", "", 0, 0, 0, 4, 253, 4.2},
        {4, "BreedObject Index 4", 1, "", "", 0, 0, 0, 4, 257, 4.2},
        {4, "BreedObject Index 5", 1, "", "", 0, 0, 0, 4, 261, 4.2},
        {4, "BreedObject Index 6", 1, "", "", 0, 0, 0, 4, 265, 4.2},
    }};
    return layout;
}

// A record has 258 characters, with the last column starting at 251 and 8 wide. The comma lists,
// such as "Y,N,", and the units are carried as data for users of the layout; cutting a line looks
// at neither.
const TLayout &ABRIAnimal()
{
    static const TLayout layout{{
        {8, "Society Code", 1, "", "", 0, 0, 0, 8, 1, 0},
        {7, "Owner Herd", 1, "", "", 0, 0, 0, 7, 9, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 16, 0},
        {9, "ABRI Key", 0, "", "", 0, 0, 0, 9, 35, 0},
        {7, "Breeder Herd", 1, "", "", 0, 0, 0, 7, 44, 0},
        {11, "", 0, "", "", 0, 0, 0, 11, 51, 0},
        {20, "Name Prefix", 1, "", "", 0, 0, 0, 20, 62, 0},
        {20, "Name Suffix", 1, "", "", 0, 0, 0, 20, 82, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 102, 0},
        {1, "Registration Status", 1, "", "", 0, 0, 0, 1, 103, 0},
        {1, "Number in Birth", 0, "", "", 0, 0, 0, 1, 104, 0},
        {1, "By AI", 2, "Y,A,N,P,H,", "", 0, 0, 0, 1, 105, 0},
        {1, "By ET", 2, "Y,N,", "", 0, 0, 0, 1, 106, 0},
        {1, "Horn Status", 2, "H,P,S,D,U,", "", 0, 0, 0, 1, 107, 0},
        {8, "Blood Case No.", 1, "", "", 0, 0, 0, 8, 108, 0},
        {8, "Breed", 1, "", "", 0, 0, 0, 8, 116, 0},
        {2, "Colour", 1, "", "", 0, 0, 0, 2, 124, 0},
        {2, "Grade", 1, "", "", 0, 0, 0, 2, 126, 0},
        {1, "Appendix", 1, "", "", 0, 0, 0, 1, 128, 0},
        {10, "Society No.", 1, "", "", 0, 0, 0, 10, 129, 0},
        {1, "Calving Season", 0, "", "", 0, 0, 0, 1, 139, 0},
        {2, "Calving Year", 0, "", "", 0, 0, 0, 2, 140, 0},
        {4, "Left Eye Pigment", 0, "", "%", 0, 0, 0, 4, 142, 0},
        {4, "Right Eye Pigment", 0, "", "%", 0, 0, 0, 4, 146, 0},
        {9, "Sire ABRI Key", 0, "", "", 0, 0, 0, 9, 150, 0},
        {9, "Dam ABRI Key", 0, "", "", 0, 0, 0, 9, 159, 0},
        {9, "Recip. Dam ABRI Key", 0, "", "", 0, 0, 0, 9, 168, 0},
        {9, "Foster Dam ABRI Key", 0, "", "", 0, 0, 0, 9, 177, 0},
        {1, "Fate Code", 1, "", "", 0, 0, 0, 1, 186, 0},
        {8, "Fate Date", 4, "", "", 0, 0, 0, 8, 187, 0},
        {8, "Record Date", 4, "", "", 0, 0, 0, 8, 195, 0},
        {8, "Registration Date", 4, "", "", 0, 0, 0, 8, 203, 0},
        {8, "Mating Date", 4, "", "", 0, 0, 0, 8, 211, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 219, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 227, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 235, 0},
        {8, "Purchase Date", 4, "", "", 0, 0, 0, 8, 243, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 251, 0},
    }};
    return layout;
}

// A record has 115 characters. Names that mention tenths mean the file holds whole numbers without
// a decimal point, so a pH of 5.6 stands as 56. The number pairs in some rows, such as 45 and 80
// for the pH, are not tested when a line is cut, so values outside them still reach the record.
const TLayout &Carcass()
{
    static const TLayout layout{{
        {1, "", 0, "", "", 0, 0, 0, 1, 1, 0},
        {7, "", 0, "", "", 0, 0, 0, 7, 2, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 9, 0},
        {6, "Abattoir Establishment Number", 1, "", "", 0, 0, 0, 6, 28, 0},
        {8, "Slaughter Date", 4, "", "", 0, 0, 0, 8, 34, 0},
        {3, "Kill Group", 1, "", "", 0, 0, 0, 3, 42, 0},
        {1, "Effective Electrical Stimulation", 2, "N,L,H,", "", 0, 0, 0, 1, 45, 0},
        {4, "Works Body No (abattoir)", 1, "", "", 0, 0, 0, 4, 46, 0},
        {1, "Dentition - permanent incisors", 1, "", "", 0, 0, 0, 1, 50, 0},
        {3, "Dentition Category", 1, "", "", 0, 0, 0, 3, 51, 0},
        {1, "Bruising - Left Side", 1, "", "", 0, 0, 0, 1, 54, 0},
        {1, "Bruising - Right Side", 1, "", "", 0, 0, 0, 1, 55, 0},
        {5, "Hot Std Carcass Wt kgs (tenths)", 0, "", "", 0, 0, 0, 5, 56, 0},
        {3, "Hot P8 Fat (mm)", 1, "", "", 0, 0, 0, 3, 61, 0},
        {1, "Hot P8 site damage flag", 1, "", "", 0, 0, 0, 1, 64, 0},
        {2, "Butt Profile/Muscle Score", 1, "", "", 0, 0, 0, 2, 65, 0},
        {4, "Cents per Kilo (Hot Wt)", 0, "", "", 0, 0, 0, 4, 67, 0},
        {2, "Chiller Quarter Site", 2, "6,10,12,", "", 0, 0, 0, 2, 71, 0},
        {3, "Chiller Marble Score (tenths)", 1, "", "", 0, 0, 0, 3, 73, 0},
        {1, "Chiller Marble Score Flag", 1, "", "", 0, 0, 0, 1, 76, 0},
        {2, "Chiller Meat Colour", 1, "", "", 0, 0, 0, 2, 77, 0},
        {2, "Chiller Fat Colour", 1, "", "", 0, 0, 0, 2, 79, 0},
        {1, "Chiller Meat Texture", 1, "", "", 0, 0, 0, 1, 81, 0},
        {3, "Chiller Rib Fat Depth (mm)", 1, "", "", 0, 0, 0, 3, 82, 0},
        {1, "Chiller Rib Fat damage flag", 1, "", "", 0, 0, 0, 1, 85, 0},
        {3, "Chiller EMA (sq cms)", 0, "", "", 0, 0, 0, 3, 86, 0},
        {3, "Chill Intramuscular Fat %", 0, "", "", 0, 0, 0, 3, 89, 0},
        {1, "Chill I/M Fat Description code", 1, "", "", 0, 0, 0, 1, 92, 0},
        {2, "Chiller pH (tenths)", 0, "", "", 45, 80, 0, 2, 93, 0},
        {3, "Tenderness (shear force kg) (tenth)", 0, "", "kg", 0, 0, 0, 3, 95, 0},
        {3, "Retail Yield % (tenth)", 0, "", "%", 400, 800, 0, 3, 98, 0},
        {1, "Yield % Description Code", 1, "", "", 0, 0, 0, 1, 101, 0},
        {5, "Yield kg (tenth)", 0, "", "kg", 500, 5000, 0, 5, 102, 0},
        {1, "Yield kg Description Flag", 2, "A,E,", "", 0, 0, 0, 1, 107, 0},
        {1, "Market Description Flag", 2, "D,J,K,", "", 0, 0, 0, 1, 108, 0},
        {1, "Trim Description Flag", 2, "0,2,6,9", "", 0, 0, 0, 1, 109, 0},
        {3, "Chiller USDA Grade", 1, "", "", 0, 0, 0, 3, 110, 0},
        {3, "Chiller USDA KPH % (tenth)", 0, "", "%", 5, 50, 0, 3, 113, 0},
    }};
    return layout;
}

// Eight columns, 61 characters together. None has a name, so the fields are known only by their
// index.
const TLayout &WeightImport()
{
    static const TLayout layout{{
        {19, "", 0, "", "", 0, 0, 0, 19, 1, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 20, 0},
        {2, "", 0, "", "", 0, 0, 0, 2, 39, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 41, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 42, 0},
        {6, "", 0, "", "", 0, 0, 0, 6, 50, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 56, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 59, 0},
    }};
    return layout;
}

// All widths are 0 because these lines are separated by commas, not cut by position. RecordLength
// gives 0 for this layout, and CutRecord would give five empty fields; CutRuddWeigh therefore
// splits the line instead.
const TLayout &RuddWeigh()
{
    static const TLayout layout{{
        {0, "", 0, "", "", 0, 0, 0, 0, 1, 0},
        {0, "", 0, "", "", 0, 0, 0, 0, 1, 0},
        {0, "", 0, "", "", 0, 0, 0, 0, 1, 0},
        {0, "Condition", 1, "", "", 0, 0, 0, 0, 1, 0},
        {0, "", 0, "", "", 0, 0, 0, 0, 1, 0},
    }};
    return layout;
}

// Here the width and the value width can differ: the value is fitted into the value width and the
// rest of the column is filled with blanks. The herd number, for example, has 8 characters for the
// value in a column of 10. The record has 24 columns and 209 characters, and the birth record's
// field offset relies on that count of 24.
const TLayout &SocietyAnimal()
{
    static const TLayout layout{{
        {5, "ANZHA", 0, "", "", 0, 0, 0, 5, 1, 0},
        {10, "birth_herd#", 0, "", "", 0, 0, 1, 8, 6, 0},
        {11, "tattoo", 0, "", "", 0, 0, 0, 11, 16, 0},
        {1, "sex", 0, "", "", 0, 0, 0, 1, 27, 0},
        {8, "DateOfBirth", 0, "", "", 0, 0, 0, 8, 28, 0},
        {20, "CalfName - Prefix", 0, "", "", 0, 0, 0, 20, 36, 0},
        {20, "CalfName - Suffix", 0, "", "", 0, 0, 0, 20, 56, 0},
        {19, "DamsHerdBk#", 0, "", "", 0, 0, 0, 19, 76, 0},
        {11, "DamsTattoo", 0, "", "", 0, 0, 0, 11, 95, 0},
        {19, "SiresHerdBk#", 0, "", "", 0, 0, 0, 19, 106, 0},
        {11, "SiresTattoo", 0, "", "", 0, 0, 0, 11, 125, 0},
        {1, "MatingType", 0, "", "", 0, 0, 0, 1, 136, 0},
        {9, "MatingDate (1)", 0, "", "", 0, 0, 0, 8, 137, 0},
        {1, "CalfFate", 0, "", "", 0, 0, 0, 1, 146, 0},
        {1, "NoCalvesBorn", 0, "", "", 0, 0, 0, 1, 147, 0},
        {2, "RegistrationStatus", 0, "", "", 0, 0, 0, 1, 148, 0},
        {1, "CalvingEaseScore", 0, "", "", 0, 0, 0, 1, 150, 0},
        {1, "ET", 0, "", "", 0, 0, 0, 1, 151, 0},
        {5, "Grade", 0, "", "", 0, 0, 0, 5, 152, 0},
        {2, "Unknown (?)", 0, "", "", 0, 0, 0, 2, 157, 0},
        {4, "YearOfBirth", 0, "", "", 0, 0, 0, 4, 159, 0},
        {8, "BreedCode", 0, "", "", 0, 0, 0, 8, 163, 0},
        {28, "BredBy", 0, "", "", 0, 0, 0, 5, 171, 0},
        {11, "CalfBreedSocNumber", 0, "", "", 0, 0, 0, 11, 199, 0},
    }};
    return layout;
}

// The weight takes 4 characters of a column 123 wide, so 119 blanks follow it before the next
// column at 125. The whole record has 172 characters. GetBirthRecordText addresses the weight as
// column 1, so it must stay second.
const TLayout &SocietyBirth()
{
    static const TLayout layout{{
        {1, "B (birth indicator)", 0, "", "", 0, 0, 0, 1, 1, 0},
        {123, "BirthWeight", 0, "", "", 0, 0, 1, 4, 2, 0},
        {19, "FirstJoiningPostCalvingBullSocietyID", 0, "", "", 0, 0, 0, 19, 125, 0},
        {11, "BullTattoo", 0, "", "", 0, 0, 0, 11, 144, 0},
        {1, "NaturalOrAI", 0, "", "", 0, 0, 0, 1, 155, 0},
        {8, "MatingDate (2)", 0, "", "", 0, 0, 0, 8, 156, 0},
        {1, "DamFateCode", 0, "", "", 0, 0, 0, 1, 164, 0},
        {8, "DamFateDate", 0, "", "", 0, 0, 0, 8, 165, 0},
    }};
    return layout;
}

// Fourteen columns, 92 characters. The first one takes the record letter that
// GetMatureWeightRecordText sets, so it must stay first.
const TLayout &SocietyMatureWeight()
{
    static const TLayout layout{{
        {1, "", 0, "", "", 0, 0, 0, 1, 1, 0},
        {7, "", 0, "", "", 0, 0, 0, 7, 2, 0},
        {19, "", 0, "", "", 0, 0, 0, 19, 9, 0},
        {2, "", 0, "", "", 0, 0, 1, 2, 28, 0},
        {1, "", 0, "", "", 0, 0, 0, 1, 30, 0},
        {9, "", 0, "", "", 0, 0, 0, 8, 31, 0},
        {3, "", 0, "", "", 0, 0, 1, 3, 40, 0},
        {7, "", 0, "", "", 0, 0, 1, 3, 43, 0},
        {6, "", 0, "", "", 0, 0, 1, 4, 50, 0},
        {6, "", 0, "", "", 0, 0, 0, 1, 56, 0},
        {2, "", 0, "", "", 0, 0, 1, 2, 62, 0},
        {2, "", 0, "", "", 0, 0, 1, 2, 64, 0},
        {25, "", 0, "", "", 0, 0, 1, 3, 66, 0},
        {2, "", 0, "", "", 0, 0, 0, 2, 91, 0},
    }};
    return layout;
}

// Seven columns, 61 characters. The sixth has one character of value in a column of 22, and the
// remaining 21 are blanks.
const TLayout &SocietyImmatureWeight()
{
    static const TLayout layout{{
        {8, "", 0, "", "", 0, 0, 0, 8, 1, 0},
        {8, "", 0, "", "", 0, 0, 0, 8, 9, 0},
        {6, "", 0, "", "", 0, 0, 1, 6, 17, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 23, 0},
        {3, "", 0, "", "", 0, 0, 0, 3, 26, 0},
        {22, "", 0, "", "", 0, 0, 1, 1, 29, 0},
        {11, "", 0, "", "", 0, 0, 0, 11, 51, 0},
    }};
    return layout;
}

// The slack of 1e-9 absorbs rounding of binary fractions, so a version equal to the minimum counts
// as reached. It is far smaller than a version step: 4.1 still does not reach 4.2.
bool ColumnPresent(const TTraitInfoRec &Column, double Version)
{
    // Versions are compared to a tenth: "4.2" read from a file is 4.2 here.
    return Version + 1e-9 >= Column.MinVersion;
}

// Adds the widths of the columns the version has, by the same test as CutRecord, so the result is
// also the position at which CutRecord stops. The starts written in the tables are not used.
int RecordLength(const TLayout &Layout, double Version)
{
    int n = 0;
    for (const TTraitInfoRec &c : Layout.Columns)
        if (ColumnPresent(c, Version))
            n += c.Width;
    return n;
}

// Returns exactly one field per column of the layout, in every version, so an index means the same
// column whatever the file's version. A line that is too short is no error: the columns beyond its
// end come out empty.
QStringList CutRecord(const QString &Line, const TLayout &Layout, double Version)
{
    QStringList fields;
    // The position is a running sum of the widths of present columns, counted from 0, whereas the
    // starts in the tables count from 1.
    int at = 0;
    for (const TTraitInfoRec &c : Layout.Columns) {
        if (!ColumnPresent(c, Version)) {
            // The absent column gets a null string to hold its index, and the position stays put
            // because the line has no characters for it. Advancing here would misplace all later
            // fields.
            fields << QString();
            continue;
        }
        // The full column width is taken, including any filler behind the value, and trimming
        // removes the blanks at both ends. Blanks inside a value remain.
        fields << Line.mid(at, c.Width).trimmed();
        at += c.Width;
    }
    return fields;
}

// The split comes before the quotes are removed, so a quoted comma also separates: "a,b",5 gives
// the three fields a, b and 5. Blanks around a value are kept, unlike in CutRecord, and an empty
// line gives one empty field.
QStringList SplitCommaLine(const QString &Line)
{
    QStringList fields = Line.split(u',');
    for (QString &f : fields)
        f.remove(u'"');
    return fields;
}

// An empty first column leaves the value the object was constructed with, so a caller can pass an
// empty string to accept it. The caller owns the returned object.
std::unique_ptr<TNZBreedSocietyAnimalObj> TNZBreedSocietyAnimalObj::Create(const QString &FirstColumn)
{
    auto a = std::make_unique<TNZBreedSocietyAnimalObj>();
    if (!FirstColumn.isEmpty())
        a->Fields[0] = FirstColumn;
    return a;
}

// The version should be the one ReadEBVHeader took from the same file. With a lower one the later
// columns stay empty; with a higher one they are sought beyond the end of the line and come out
// empty too.
void CutEBVDetail(const QString &Line, double Version, TEBVDetailImportObj &Record)
{
    Record.Assign(CutRecord(Line, EBVDetail(), Version));
}

// The line is cut without naming a version, so the default of CutRecord's declaration applies. No
// column of this layout asks for more than version 0.
void CutAnimal(const QString &Line, TAnimalImportObj &Record)
{
    Record.Assign(CutRecord(Line, ABRIAnimal()));
}

// Assign gets the number 20 besides the fields, which the other cutters do not pass.
void CutCarcass(const QString &Line, TCarcassImportObj &Record)
{
    Record.Assign(CutRecord(Line, Carcass()), 20);
}

// Adds one entry to the record per call, so the lines of a file collect in reading order. Calling
// it again with the same line adds a second entry.
void CutWeight(const QString &Line, TWeightImportObj &Record)
{
    // The entry is filled before it is moved into the list, so the list never holds a half-read
    // one; after the move e is empty.
    auto e = std::make_unique<TWeightImportEntry>();
    e->Assign(CutRecord(Line, WeightImport()));
    Record.Entries.push_back(std::move(e));
}

// The fields come by comma position, so their number depends on the line and can be less or more
// than the five columns of the RuddWeigh layout.
void CutRuddWeigh(const QString &Line, TRuddWeighImportObj &Record)
{
    Record.Assign(SplitCommaLine(Line));
}

// Splits like CutRuddWeigh; the number of fields is not checked here, and Assign receives whatever
// the line holds.
void CutTruTest(const QString &Line, TTruTestImportObj &Record)
{
    Record.Assign(SplitCommaLine(Line));
}

// Reads the line in two passes, because the version that decides its columns stands in the line
// itself. Returns false for another record type and then leaves Header and Version as they were,
// so a caller can try line after line.
bool ReadEBVHeader(const QString &Line, const QString &RecordType, TEBVHeaderImportObj &Header, double &Version)
{
    // Version 0 selects just the columns common to all versions, which include the type at index 0
    // and the version text at index 1.
    const QStringList first = CutRecord(Line, EBVHeader(), 0);
    if (first.value(0) != RecordType)
        return false;
    bool ok = false;
    Version = first.value(1).toDouble(&ok);
    // A blank or unreadable version counts as 0, the oldest form, and the header is still
    // accepted. Details cut with it get only the columns that have no minimum version.
    if (!ok)
        Version = 0;
    // The second pass uses the version just read: with "4.2" the six wide columns are filled, with
    // "4.0" they stay empty.
    Header.Assign(CutRecord(Line, EBVHeader(), Version));
    return true;
}

// Pad fills the value up to its value width, on the left for alignment 1 and otherwise on the
// right; Fill then extends the text to the column width. A value of 123 for the society herd
// number becomes five blanks, 123 and two more blanks, 10 characters in all. A value that is too
// long loses its last characters under either alignment, so the columns behind it never move.
QString FormatRecordField(const QString &Value, const TTraitInfoRec &Column, QChar Pad, QChar Fill)
{
    QString text = Value;
    // An empty value skips the padding, so a missing weight is written as blanks and not as 0000.
    if (!text.isEmpty()) {
        text = Column.Alignment == 1 ? text.rightJustified(Column.ValueWidth, Pad, true)
                                     : text.leftJustified(Column.ValueWidth, Pad, true);
    }
    while (text.size() < Column.Width)
        text += Fill;
    return text;
}

namespace {

// Writes the columns of the layout from consecutive fields, the first taken from Fields[From].
// From plus the number of columns must not exceed N, as the array access is not checked. Only the
// column numbered WeightColumn is padded with WeightPad; the default of -1 matches no column.
template <size_t N>
QString Join(const TLayout &Layout, const std::array<QString, N> &Fields, size_t From, QChar WeightPad = u' ',
             int WeightColumn = -1)
{
    QString line;
    for (size_t i = 0; i < Layout.Columns.size(); ++i)
        line += FormatRecordField(Fields[From + i], Layout.Columns[i], int(i) == WeightColumn ? WeightPad : u' ', u' ');
    return line;
}

} // namespace

// Takes fields 0 to 23 for the 24 columns. The fields from 24 on belong to the birth record and
// are left out.
QString GetAnimalRecordText(const TNZBreedSocietyAnimalObj &Animal)
{
    return Join(SocietyAnimal(), Animal.Fields, 0);
}

// The birth fields share the animal's array and follow its 24 animal fields, so this line uses
// fields 24 to 31. The weight is padded with zeros: 35 is written as 0035.
QString GetBirthRecordText(TNZBreedSocietyAnimalObj &Animal)
{
    // Must equal the number of columns in SocietyAnimal; a column added there moves the birth
    // fields and this offset with them.
    constexpr size_t birth = 24;
    // The indicator is set in the caller's object, not just in the text, which is why the animal
    // is not passed as const.
    if (Animal.Fields[birth] != QStringLiteral("B"))
        Animal.Fields[birth] = QStringLiteral("B");
    return Join(SocietyBirth(), Animal.Fields, birth, u'0', 1);
}

// Sets the record letter K in the caller's object before joining, so the line starts with K
// whatever the field held.
QString GetMatureWeightRecordText(TNZBreedSocietyMatureWeightObj &Weight)
{
    if (Weight.Fields[0] != QStringLiteral("K"))
        Weight.Fields[0] = QStringLiteral("K");
    return Join(SocietyMatureWeight(), Weight.Fields, 0);
}

// Sets no record letter, so the object is only read and its first field is written as it stands,
// padded or cut to 8 characters.
QString GetImmatureWeightRecordText(const TNZBreedSocietyImmatureWeightObj &Weight)
{
    return Join(SocietyImmatureWeight(), Weight.Fields, 0);
}

// Leaves out the three columns without a name, which gives 35 names. After sorting, a position in
// the list is no longer a column index, so a chosen name has to be looked up in the layout again.
QStringList GetCarcassColumnNames()
{
    QStringList names;
    // The test reads the first character of the name, so a column without one needs an empty
    // string in the table, not a null pointer.
    for (const TTraitInfoRec &c : Carcass().Columns)
        if (*c.Name)
            names << QString::fromUtf8(c.Name);
    names.sort();
    return names;
}

} // namespace RecordLayouts
