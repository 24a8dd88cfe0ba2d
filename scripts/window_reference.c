/* The yardstick for scripts/window_figures.sh: the least an SDL2 program can
 * do to show a 640 x 480 window and answer keys.
 *   window_reference colour SCALE        a window of 640*SCALE x 480*SCALE that
 *                                        presents one frame and changes colour
 *                                        on each key (default renderer)
 *   window_reference picture-PATH SCALE  a 640 x 480 picture of palette indices,
 *                                        recoloured and presented on each key,
 *                                        scaled SCALE times; PATH is opengl or
 *                                        software (SDL renderers) or surface
 *                                        (own scaling into the window surface);
 *                                        the last two present through X11
 *                                        images, not SDL's default GL texture
 *   window_reference floor SCALE         the floor: what LUMEPATH's window must
 *                                        do on every key and no more; the
 *                                        picture recoloured and filled straight
 *                                        into a locked streaming texture,
 *                                        copied without blending, scaled SCALE
 *                                        times by SDL's software renderer and
 *                                        presented through X11 images */
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { widthPx = 640, heightPx = 480 };

static uint8_t indices[widthPx * heightPx];
static uint32_t argb[widthPx * heightPx];
static uint32_t palette[16];

static void expand(void) {
    for (int i = 0; i < widthPx * heightPx; ++i) {
        argb[i] = palette[indices[i] & 15];
    }
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "colour";
    const int scale = argc > 2 ? atoi(argv[2]) : 1;
    const int floor = strcmp(mode, "floor") == 0;
    if (floor || strcmp(mode, "picture-software") == 0 ||
        strcmp(mode, "picture-surface") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("REFERENCE", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, widthPx * scale,
                                          heightPx * scale, 0);
    if (window == NULL) {
        SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < widthPx * heightPx; ++i) {
        indices[i] = (uint8_t)((i / widthPx / 16 + i % widthPx / 8) & 15);
    }
    for (int i = 0; i < 16; ++i) {
        palette[i] = 0xFF000000u | (uint32_t)(i * 0x101010);
    }
    const int surfacePath = strcmp(mode, "picture-surface") == 0;
    const int picture = floor || strncmp(mode, "picture-", 8) == 0;
    SDL_Renderer* renderer = NULL;
    SDL_Texture* texture = NULL;
    if (!surfacePath) {
        if (picture) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, floor ? "software" : mode + 8);
        }
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer == NULL) {
            SDL_Log("SDL_CreateRenderer: %s", SDL_GetError());
            return 1;
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, widthPx, heightPx);
        if (floor) {
            /* The picture is opaque: copied, not blended over what was there. */
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
    }
    unsigned frame = 0;
    for (;;) {
        if (!picture) {
            SDL_SetRenderDrawColor(renderer, (Uint8)(frame * 40), (Uint8)(frame * 90), 128, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        } else {
            palette[frame % 16] ^= 0x00FFFFFFu;
            if (floor) {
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
            } else {
                expand();
            }
            if (surfacePath) {
                SDL_Surface* surface = SDL_GetWindowSurface(window);
                SDL_LockSurface(surface);
                for (int y = 0; y < heightPx * scale; ++y) {
                    uint32_t* row = (uint32_t*)((uint8_t*)surface->pixels + y * surface->pitch);
                    const uint32_t* from = &argb[(y / scale) * widthPx];
                    for (int x = 0; x < widthPx * scale; ++x) {
                        row[x] = from[x / scale];
                    }
                }
                SDL_UnlockSurface(surface);
                SDL_UpdateWindowSurface(window);
            } else {
                SDL_Rect target = {0, 0, widthPx * scale, heightPx * scale};
                if (!floor) {
                    SDL_UpdateTexture(texture, NULL, argb, widthPx * 4);
                }
                SDL_RenderClear(renderer);
                SDL_RenderCopy(renderer, texture, NULL, &target);
                SDL_RenderPresent(renderer);
            }
        }
        ++frame;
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
