// What a front end may use of the core, and all of it: a front end includes this header and no
// other of game/, controls/ or window/ (the build checks it, and the test
// front_ends_include_only_the_contract).
// A front end adapts the form to one toolkit's window: it supplies the platform and the canvas,
// hands the form every press, motion, release and key, and shows what the form paints.
#pragma once

// What a front end supplies.
// FormPlatform: what the form asks of the window (its density, outline and place, repaint,
// message boxes, the system's move, the cursor, the news for assistive technology, ending).
#include "window/platform.h"
// Canvas: the drawing primitives the form paints with, on Picture, PixelRect and TextFont.
#include "controls/canvas.h"
// Resample: a picture at a size none of its drawings has, alike on every front end.
#include "controls/resample.h"

// What a front end may call.
// GameForm: the form as a front end holds it, made with its FormPlatform and random values
// (SeededRandomValues in the shipped programs): start-up, its size, Paint, the mouse and the
// keys, the mouse taken away, and its accessible view. The form's other members (its controls,
// texts and focus) are no front end's to call.
#include "window/game_form.h"
// WindowMove: a press on the window's own surface moving it, for every toolkit the same way;
// GameForm routes the mouse through it and hands it out for the system's move (GameForm::Move).
#include "window/window_move.h"
// AccessibleForm: the elements assistive technology reads and the actions it runs.
#include "window/accessibility.h"

// The vocabulary and facts a front end translates to and from its toolkit's.
// Key and KeyConvention: the keys a front end translates native presses into, and whose
// shortcuts it follows. MouseButton, MousePoint and the shift state come with GameForm
// (controls/mouse.h, controls/keyboard.h).
#include "window/keyboard.h"
// kForm (caption, colour, size) and kPictures (the pictures' names and sizes), the densities
// they are drawn for (kPictureDpis), which drawing shows at a size and its files' names.
#include "window/layout.h"
// BuildMachineRegion: the outline as a platform's own region calls build it.
#include "window/outline.h"
// ReadIconFile: the window's icon file, read into pixels for a toolkit that takes pixels.
#include "window/icon_file.h"
// DensityFromSetting and DensityFromDpi: the display's dots per inch as the layout's density;
// ReportDensityNotices: what was read and not used, told once.
#include "controls/twips.h"
// mb::Decode: what a message box with the rules' flags shows; its answers' codes.
#include "game/operations.h"
