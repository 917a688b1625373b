#pragma once
// Message and input boxes: modal, answered before the handler goes on.

#include <forms/variant.h>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Message box flags: the buttons, plus an icon, plus the default button.
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int StopIcon = 16;
inline constexpr int QuestionIcon = 32;
inline constexpr int ExclamationIcon = 48;
inline constexpr int InformationIcon = 64;
inline constexpr int SecondButtonDefault = 256;
inline constexpr int ThirdButtonDefault = 512;

// The number of the button chosen.
inline constexpr int OKChosen = 1;
inline constexpr int CancelChosen = 2;
inline constexpr int AbortChosen = 3;
inline constexpr int RetryChosen = 4;
inline constexpr int IgnoreChosen = 5;
inline constexpr int YesChosen = 6;
inline constexpr int NoChosen = 7;

// Without a title the box carries the program's title. Closing the box or Escape gives the
// answer of its Cancel or No button, or of its only button, so it never gives a number it has no button for.
Variant messageBox(const Variant& prompt, const Variant& flags = OKOnly);
Variant messageBox(const Variant& prompt, const Variant& flags, const Variant& title);

// The field's text on OK, empty text on Cancel.
Variant inputDialog(const Variant& prompt);
Variant inputDialog(const Variant& prompt, const Variant& title, const Variant& defaultText = Variant());

} // namespace forms

#pragma GCC visibility pop
