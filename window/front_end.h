// What a front end may use of the core, and all of it: a front end includes this header and no
// other of game/, controls/ or window/ (the build checks it, and the test
// front_ends_include_only_the_contract).
// A front end adapts the form to one toolkit's window: it implements the platform and the canvas,
// hands the form every press, motion and release, and shows what the form paints.
#pragma once

// The window's model: ShapedForm, made with a random source and a FormPlatform, laid out for a
// Density; its mouse entry points, Paint, and what the outline and the cursor are.
#include "window/form.h"
// FormPlatform: what the form asks of the front end (repaint, message boxes, the system's move,
// the cursor, ending the program).
#include "window/platform.h"
// Canvas: the drawing primitives a front end implements, with Picture, PixelRect and TextFont.
#include "controls/canvas.h"
// WindowMove: a press on the window's own surface moving it, for every toolkit the same way.
#include "window/window_move.h"
// Key and KeyConvention: the keys a front end translates native presses into, and whose
// shortcuts it follows.
#include "window/keyboard.h"
// AccessibleForm: the elements assistive technology reads and the actions it runs.
#include "window/accessibility.h"
// kForm (caption, colour, size) and kPictures (the pictures' names and sizes).
#include "window/layout.h"
// BuildMachineRegion: the outline as a platform's own region calls build it.
#include "window/outline.h"
// ReadIconFile: the window's icon file, read into pixels for a toolkit that takes pixels.
#include "window/icon_file.h"
// DensityFromSetting and DensityFromDpi: the display's dots per inch as the layout's density.
#include "controls/twips.h"
// mb::Decode: what a message box with the rules' flags shows; its answers' codes.
#include "game/operations.h"
// RandomSource: the random values the game's rules draw, seeded once per run.
#include "game/random_source.h"
