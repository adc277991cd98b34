// The stored description of tovan's form: the settings its components take
// when the form is made (everything not listed keeps its default).
#pragma once

namespace resources {

struct Form1Resource {
    int clientWidth;
    int clientHeight;
    const char* caption;   // CP932
    const char* fontName;  // CP932
    int fontHeight;
    // The game window.
    int gwLeft, gwTop, gwWidth, gwHeight;
    int gwColor;  // red + green x 256 + blue x 65536
    int gwFrmInt;
    int gwCursor;  // the cross cursor
};

const Form1Resource& Form1Description();

}  // namespace resources
