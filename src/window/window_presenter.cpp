// The picture in the window: 640 x 480 palette indices, converted row by row
// as they change into a streaming texture and scaled up without smoothing.
#include "window/window_presenter.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "display/argb_frame.h"
#include "display/scaled_rows.h"
#include "window/renderer_choice.h"
#include "window/x11_window_size.h"

namespace lumepath {

const char* WindowPresenter::open(SDL_Window* window) {
    window_ = window;
    renderer_ = createRenderer(window);
    if (renderer_ == nullptr) {
        return "cannot draw into the window";
    }
    rowOrigin_ = rowOriginOf(renderer_);
    softwareRenderer_ = scalesOnProcessor(renderer_);
    textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    // Both layouts keep red, green and blue in the same bytes, so the
    // colour table serves either; the unused top byte of RGB888 is ignored.
    if (softwareRenderer_ && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
        textureFormat_ = SDL_PIXELFORMAT_RGB888;
    }
    if (!createTexture()) {
        return "cannot create the picture texture";
    }
    return nullptr;
}

void WindowPresenter::close() {
    destroyTexture();
    textureScale_ = 1;
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    window_ = nullptr;
    presentAgain_ = true;
}

bool WindowPresenter::createTexture() {
    converted_.forget();
    texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING,
                                 screenWidthPx * textureScale_, screenHeightPx * textureScale_);
    if (texture_ == nullptr) {
        return false;
    }
    // The scale-quality hint is read only when a texture is created; set
    // the mode on the texture as well so that pixels stay sharp squares.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // The picture is opaque: copying it costs less than blending it.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void WindowPresenter::destroyTexture() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
}

// A texture at the scale the picture is shown at, where the processor
// scales; should one that large not be had, SDL scales the picture-sized one.
void WindowPresenter::fitTextureScale(const PictureRect& placed) {
    const int wanted = softwareRenderer_ ? wholeScale(placed) : 1;
    if (wanted == textureScale_) {
        return;
    }
    destroyTexture();
    textureScale_ = wanted;
    if (!createTexture() && textureScale_ != 1) {
        textureScale_ = 1;
        createTexture();
    }
}

// Converts the rows straight into the texture, widened to its scale.
void WindowPresenter::uploadRows(const Screen& screen, RowSpan rows) {
    if (rows.rowCount == 0) {
        return;
    }
    const PalettePixels colours = argbPalette(screen.palette());
    const SDL_Rect area{0, rows.firstRow * textureScale_, screenWidthPx * textureScale_,
                        rows.rowCount * textureScale_};
    void* pixels = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(texture_, &area, &pixels, &pitchBytes) != 0) {
        converted_.forget();
        return;
    }
    const auto pitchPx = static_cast<std::size_t>(pitchBytes) / sizeof(std::uint32_t);
    const std::size_t lockedPx =
        (static_cast<std::size_t>(area.h) - 1) * pitchPx + static_cast<std::size_t>(area.w);
    scaledPaletteRows(screen, colours, rows, textureScale_,
                      std::span(static_cast<std::uint32_t*>(pixels), lockedPx), pitchPx);
    SDL_UnlockTexture(texture_);
}

// SDL takes the size it asked for as granted. Without a window manager a
// full-screen request changes nothing, yet SDL draws for the screen's size;
// so the size is asked of the window system itself.
void WindowPresenter::measureOutput() {
    outputSizes_ = measureOutputSizes(window_, renderer_);
    presentAgain_ = true;
}

void WindowPresenter::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            // A window manager may grant a new size without SDL passing it
            // on as a size change, but the window is exposed anew then.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                measureOutput();
                break;
            default:
                break;
        }
    } else if (event.type == SDL_RENDER_TARGETS_RESET) {
        converted_.forget();
        presentAgain_ = true;
    } else if (event.type == SDL_RENDER_DEVICE_RESET) {
        // The renderer lost its textures along with the device.
        destroyTexture();
        createTexture();
        presentAgain_ = true;
    }
}

int WindowPresenter::present(Screen& screen) {
    if (renderer_ == nullptr) {
        return 0;
    }
    const PictureRect placed = placedPicture(outputSizes_, rowOrigin_);
    fitTextureScale(placed);
    if (texture_ == nullptr) {
        return 0;
    }
    const ScreenChanges changes = takeChangesToPresent(converted_, screen);
    if (changes.rows.rowCount == 0 && !presentAgain_) {
        return changes.bells;
    }
    uploadRows(screen, changes.rows);
    // The bars around the picture are drawn anew each time, since the back
    // buffer holds nothing defined after a present; a picture that covers
    // the whole window leaves no bars to draw.
    if (placed !=
        PictureRect{0, 0, outputSizes_.believed.widthPx, outputSizes_.believed.heightPx}) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect target{placed.xPx, placed.yPx, placed.widthPx, placed.heightPx};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    presentAgain_ = false;
    return changes.bells;
}

}  // namespace lumepath
