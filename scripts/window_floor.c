/* The floor for scripts/window_figures.sh: the least an SDL2 program can do
 * for what LUMEPATH's window does on every key. It keeps a 640 x 480 picture
 * of palette indices and, on each key, recolours one palette entry, fills a
 * streaming texture from the 16 colours, scales it SCALE times with SDL's
 * software renderer and presents it through X11 images.
 *   window_floor SCALE */
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>

enum { widthPx = 640, heightPx = 480 };

static uint8_t indices[widthPx * heightPx];
static uint32_t palette[16];

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("FLOOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          widthPx * scale, heightPx * scale, 0);
    SDL_Renderer* renderer = window != NULL ? SDL_CreateRenderer(window, -1, 0) : NULL;
    SDL_Texture* texture =
        renderer != NULL ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, widthPx, heightPx)
                         : NULL;
    if (texture == NULL) {
        SDL_Log("no window, renderer or texture: %s", SDL_GetError());
        return 1;
    }
    /* The picture is opaque: copied, not blended over what was there. */
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (int i = 0; i < widthPx * heightPx; ++i) {
        indices[i] = (uint8_t)((i / widthPx / 16 + i % widthPx / 8) & 15);
    }
    for (int i = 0; i < 16; ++i) {
        palette[i] = 0xFF000000u | (uint32_t)(i * 0x101010);
    }
    const SDL_Rect target = {0, 0, widthPx * scale, heightPx * scale};
    for (unsigned frame = 0;; ++frame) {
        palette[frame % 16] ^= 0x00FFFFFFu;
        void* pixels = NULL;
        int pitch = 0;
        SDL_LockTexture(texture, NULL, &pixels, &pitch);
        for (int y = 0; y < heightPx; ++y) {
            uint32_t* row = (uint32_t*)((uint8_t*)pixels + y * pitch);
            const uint8_t* from = &indices[y * widthPx];
            for (int x = 0; x < widthPx; ++x) {
                row[x] = palette[from[x] & 15];
            }
        }
        SDL_UnlockTexture(texture);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, &target);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        int keyed = 0;
        while (!keyed) {
            if (SDL_WaitEvent(&event) == 0) {
                return 1;
            }
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
            keyed = event.type == SDL_KEYDOWN ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED);
        }
    }
}
