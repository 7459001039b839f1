#pragma once
// Everything the simulated CAD program writes on its command line and in its history, in
// the user-interface languages it speaks (see tools/cadsim/README.md for where each text
// is documented). Texts with parts filled in are patterns: "{0}", "{1}" stand for them.
#include <initializer_list>

#include "core/text.h"

namespace cadsim {

using sm::WString;

enum class Language { Japanese, English };

struct CommandTexts {
  const char16_t* textWindowWords;  // in the text window's title
  const char16_t* commandPrompt;   // the idle prompt
  const char16_t* cancelled;       // after the cancelled prompt and input in the history
  const char16_t* busyPrompt;      // while a redraw, an activation or an export runs
  const char16_t* setvarPrompt;
  const char16_t* newValuePrompt;  // {0} the variable, {1} its value
  const char16_t* readOnlyAnswer;  // {0} the variable, {1} its value
  const char16_t* unknownVariable;
  const char16_t* invalidValue;
  const char16_t* layerPModePrompt;  // {0} the current mode
  const char16_t* on;
  const char16_t* off;
  const char16_t* unknownCommand;  // {0} the input
  const char16_t* zoomPrompt;
  const char16_t* pointOrKeyword;
  const char16_t* firstCorner;
  const char16_t* oppositeCorner;
  const char16_t* pointRequired;
  const char16_t* noPreviousView;
  const char16_t* positiveNonZero;
  const char16_t* noDrawing;
  const char16_t* fileDialog;
  const char16_t* fileNamePrompt;   // {0} the proposed file name
  const char16_t* precisionPrompt;  // {0} the current precision
  const char16_t* versionPrompt;
  const char16_t* invalidKeyword;
  const char16_t* optionUnsupported;
  const char16_t* precisionRange;
  const char16_t* cannotOpen;       // {0} the path, {1} the reason
  const char16_t* cannotWriteDxf;   // {0} the path, {1} the system's error number
  // LISP at the prompt (core/lisp_file.h).
  const char16_t* lispError;        // {0} the error's text: "; error: {0}"
  const char16_t* loadFailed;       // {0} the file name as LISP prints a string
  const char16_t* noFunction;       // {0} the function's name
  const char16_t* malformedList;
  const char16_t* stepsPrompt;      // {0} the step, {1} the number of steps

  // A read-only variable's answer in the history: "SCREENSIZE = 1280.0000,1024.0000 (read only)".
  WString ReadOnlyAnswer(const WString& name, const WString& value) const { return Fill(readOnlyAnswer, {name, value}); }
  WString NewValuePrompt(const WString& name, const WString& value) const {
    return Fill(newValuePrompt, {name, value});
  }

  static WString Fill(const char16_t* pattern, std::initializer_list<WString> parts);
};

const CommandTexts& TextsFor(Language language);

}  // namespace cadsim
