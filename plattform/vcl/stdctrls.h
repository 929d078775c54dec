// Single-line edits and labels.
#pragma once

#include "controls.h"

class TEdit : public TControl {
public:
    using TControl::TControl;

    const std::string& Text() const { return FText; }
    // A new text runs OnChange before this returns; the text already held runs nothing.
    void SetText(const std::string& text);
    bool ReadOnly() const { return FReadOnly; }
    // Setting the state it has costs nothing.
    void SetReadOnly(bool readOnly);

    TNotifyEvent OnChange;

    // The platform reports the text after the user changed it.
    void TextGeaendert(const std::string& text);

private:
    void NativText(const std::string& text);
    void NativReadOnly();
    std::string FText;
    bool FReadOnly = false;
};

// AutoSize is off: a label keeps its size, draws from its top left corner and cuts off what
// does not fit. A "&" is shown as it is.
class TLabel : public TControl {
public:
    using TControl::TControl;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool WordWrap = false;
    // The control the label names: the label is made just before it (TForm::Erzeugungsfolge),
    // since the system gives a field the name of the label made before it (what a screen
    // reader reads out).
    TControl* FocusControl = nullptr;

private:
    void NativCaption();
    std::string FCaption;
};
