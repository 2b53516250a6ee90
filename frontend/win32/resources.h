// Resource identifiers shared by drel.rc and the code.
#pragma once

#define kIconId 1
#define kHandCursorId 2
#define kWoodJpeg 101
#define kKnobJpeg 102
#define kRodJpeg 103
