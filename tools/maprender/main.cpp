// tolvane-maprender MAP.tmx OUT.png
// Renders a whole Tiled map at scale 1, as the game draws it; level designers preview maps
// with it, and it is what maps are compared with.
#include "tools/maprender/MapRender.h"

#include <SDL.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvane-maprender MAP.tmx OUT.png\n");
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "tolvane-maprender: %s\n", SDL_GetError());
        return 1;
    }
    const std::string error = maprender::renderMapToPng(argv[1], argv[2]);
    SDL_Quit();
    if (!error.empty()) {
        std::fprintf(stderr, "tolvane-maprender: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
