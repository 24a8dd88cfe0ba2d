// What the window shows: the renderer and the streaming texture behind it,
// the rows of the picture converted into the texture as they change, and the
// picture placed in the window and presented.
#pragma once

#include <SDL_events.h>
#include <SDL_render.h>

#include "display/changed_rows.h"
#include "display/screen.h"
#include "window/window_placement.h"

namespace lumepath {

class WindowPresenter final {
  public:
    WindowPresenter() = default;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;
    ~WindowPresenter() { close(); }

    // The renderer and the texture for an open window; the step that failed
    // when either cannot be had (SDL_GetError says why), else nothing.
    const char* open(SDL_Window* window);
    void close();

    // The window's size may have changed: measured again, and the picture
    // presented again at the next present().
    void measureOutput();
    // Window and renderer events that call for presenting again.
    void handleEvent(const SDL_Event& event);

    // Takes the screen's changes, converts the rows that changed and shows
    // the picture if anything changed or the window asked for it again;
    // returns the bells taken with them, for the window to ring.
    int present(Screen& screen);

  private:
    bool createTexture();
    void destroyTexture();
    void fitTextureScale(const PictureRect& placed);
    void uploadRows(const Screen& screen, RowSpan rows);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    RowOrigin rowOrigin_ = RowOrigin::Top;
    // SDL's software renderer scales on the processor: there the texture is
    // made at the picture's whole scale and filled already widened, and it is
    // made in the window surface's own format, so that presenting it is a
    // plain copy. A GPU scales for nothing and takes ARGB8888 everywhere.
    bool softwareRenderer_ = false;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    int textureScale_ = 1;
    // What the texture holds, to convert only the rows that changed since.
    ConvertedFrame converted_;
    // SDL's idea of the window and the part of it that the window system
    // really gives it, measured whenever the size may have changed.
    OutputSizes outputSizes_;
    // Set by anything (a resize, an expose, full screen) that calls for
    // presenting again though the picture has not changed.
    bool presentAgain_ = true;
};

}  // namespace lumepath
