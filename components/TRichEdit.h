// A text control that tovan keeps hidden and uses as a list of lines (plain
// text, no word wrap): its Lines are a string list.
#pragma once

#include "components/TComponent.h"
#include "components/TStringList.h"

class TRichEdit : public TComponent {
public:
    explicit TRichEdit(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    TStringList Lines;
    bool Visible = true;
    bool Enabled = true;
    bool PlainText = true;
    bool WordWrap = false;
};
