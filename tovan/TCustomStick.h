// An input device of the game: six buttons (0 left, 1 up, 2 right, 3 down,
// 4 A, 5 B). With the auto-update flag set every Button call reads the
// device first; without it the states change only at Update.
#pragma once

class TCustomStick {
public:
    virtual ~TCustomStick() = default;
    virtual bool Button(int index) = 0;
    virtual bool Update() = 0;

    bool FAutoUpdate = false;
};
