#pragma once
// Everything a program sees of the forms runtime.

#include <forms/array.h>
#include <forms/buttons.h>
#include <forms/canvas.h>
#include <forms/dialogs.h>
#include <forms/form.h>
#include <forms/frame.h>
#include <forms/functions.h>
#include <forms/images.h>
#include <forms/menu.h>
#include <forms/picture.h>
#include <forms/program.h>
#include <forms/scrollbars.h>
#include <forms/shapes.h>
#include <forms/text.h>
#include <forms/timer.h>
#include <forms/variant.h>
