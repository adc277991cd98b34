// The typewriter over laid-out text: the whole text is printed, anti-
// aliased, into a text layer once, and the laid-out characters are then
// copied to the screen one box after the other.
#pragma once

#include "CSceneTypeText.h"

class SvBufferedText;
class SvLayer;

class CSceneLayoutText : public CSceneTypeText {
public:
    CSceneLayoutText();
    ~CSceneLayoutText() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;
    RECT* GetRect() override;
    void OnTextChanged() override;
    bool IsFinished() override;
    // Right behind the last laid-out character, in target coordinates.
    void GetEndPoint(int& x, int& y) override;

    // The layer part of a text layer whose renderer records character
    // boxes (a buffered text renderer); not owned.
    void SetTextLayer(SvLayer* layer) { m_layer = layer; }
    SvLayer* GetTextLayer() const { return m_layer; }

private:
    // The layer renderer's boxes, or none when it keeps no boxes.
    const SvBufferedText* BoxRenderer() const;
    int BoxCount() const;

    BYTE m_relayout = 0;
    SvLayer* m_layer = nullptr;
};
