// The layered map of the map-load test: a ".sme" file of chunks (a size
// chunk "SZ" and one "MD" chunk per layer) drawn layer over layer with
// wrap-around from a list of chip pictures.
//
// File, little-endian: "MapE", then chunks up to the end of the file, each a
// 2-letter tag, a 32-bit unsigned payload size, the payload and "_NIL".
//   "SZ": width and height in chips, two signed 16-bit values; exactly these
//         4 bytes are read, whatever the size field says.
//   "MD": a layer of width x height cells (the last "SZ" before it), row 0
//         first; the size must be width x height x 4.
//   any other tag: skipped by its size.
// A cell's bytes, lowest first: chip column and chip row in the chip
// picture, index into the chip picture list; the fourth byte is not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CMapBase.h"

class CSMEMap : public CMapBase {
public:
    // Load's results other than 0.
    enum EErr {
        ERR_SIZE = 1,    // a size field cut short, or an "MD" size that does not fit the map size
        ERR_OPEN = 2,    // the file cannot be opened
        ERR_FORMAT = 3,  // no "MapE" at the start, or no "_NIL" behind a payload
    };

    // One layer keeps the map size it was read with.
    struct Layer {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> cells;  // width x height, row by row
    };

    CSMEMap();
    ~CSMEMap() override;

    // 0, or an EErr value; after an error the map is empty (Reset).
    int Load(const char* file) override;
    // Every layer in file order.
    void Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) override;
    // One layer over the area (x, y, width, height) of the target from map
    // pixel (mapX, mapY), wrapping around the layer's own size. One chip
    // more than the area needs is drawn each way (the copy clips), so the
    // partly visible chips at the right and bottom are covered.
    void DrawLayer(SvDIB* target, int layer, int x, int y, int mapX, int mapY, int width, int height);
    // Map size in chips.
    int Width() override { return m_width; }
    int Height() override { return m_height; }

    // Puts a picture (not owned, may be null) at an index of the chip picture
    // list, growing the list with empty entries when it is shorter.
    void SetChipPicture(int index, SvDIB* picture);
    SvDIB* GetChipPicture(int index) const;
    // Empty path, size 0 x 0, no layers. The chip pictures stay.
    void Reset();

    int GetLayerCount() const { return m_layerCount; }
    // Null for an index outside the layers.
    const Layer* GetLayer(int index) const;
    const std::string& GetPath() const { return m_path; }

private:
    // Fields in order.
    std::vector<SvDIB*> m_chipPictures;  // entries may be null
    std::string m_path;                  // the file loaded; any length
    int m_width = 0;
    int m_height = 0;
    int m_layerCount = 0;
    std::vector<Layer> m_layers;
};
