#include "frame_buffer.h"
#include "picture_redraw.h"
#include "screen.h"
#include "surfaces.h"
#include "utf8_character.h"
#include "window_mouse.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int preferredWidth = 1024;
constexpr int preferredHeight = 768;
// Room for the title bar and borders that the window manager adds.
constexpr int decorationMargin = 48;
constexpr int closedWindowKey = 27;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0;
int textureHeight = 0;
std::vector<uint8_t> shownPixels; // the frame buffer as last presented
std::vector<uint8_t> rgbaPixels;
bool presentDue = false;
bool resizeDue = false;
bool viewDue = false;   // the mouse changed the view: draw the picture afresh
std::string shownTitle; // the window's title as last set

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// SDL is tried only where a desktop is named, and then only with desktop drivers, so a session
// over ssh never takes over a console.
bool startVideo() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Plain pixels pushed to the window: works the same on any X server, also one reached
    // over ssh, where a GL context is slow or missing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string drivers;
    if (isSet("DISPLAY")) {
        drivers = "x11";
    }
    if (isSet("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()); // SDL_VIDEODRIVER, when set, wins
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0) {
        SDL_Quit();
        return false;
    }
    return true;
}

// The preferred size, or the largest of its shape that fits the display's free area.
void chooseWindowSize(int& width, int& height) {
    width = preferredWidth;
    height = preferredHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return;
    }
    double scale = std::min({1.0, usable.w / static_cast<double>(preferredWidth),
                             (usable.h - decorationMargin) / static_cast<double>(preferredHeight)});
    width = std::max(64, static_cast<int>(preferredWidth * scale));
    height = std::max(48, static_cast<int>(preferredHeight * scale));
}

bool makeTexture(int width, int height) {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    textureWidth = width;
    textureHeight = height;
    return texture != nullptr;
}

// The largest rectangle of the picture's shape that fits the window, centred.
SDL_Rect fittedRectangle(int outputWidth, int outputHeight, int width, int height) {
    double scale = std::min(outputWidth / static_cast<double>(width),
                            outputHeight / static_cast<double>(height));
    SDL_Rect rect;
    rect.w = std::max(1, static_cast<int>(width * scale));
    rect.h = std::max(1, static_cast<int>(height * scale));
    rect.x = (outputWidth - rect.w) / 2;
    rect.y = (outputHeight - rect.h) / 2;
    return rect;
}

void present() {
    const FrameBuffer& buffer = *program->frame;
    presentDue = false;
    shownPixels = buffer.pixels;
    if (buffer.width <= 0 || buffer.height <= 0) {
        return;
    }
    if ((buffer.width != textureWidth || buffer.height != textureHeight) &&
        !makeTexture(buffer.width, buffer.height)) {
        return;
    }
    program->paletteToRgba(buffer.pixels, rgbaPixels);
    SDL_UpdateTexture(texture, nullptr, rgbaPixels.data(), buffer.width * 4);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_Rect target = fittedRectangle(outputWidth, outputHeight, buffer.width, buffer.height);
    // Shrinking blends neighbours so that one-pixel lines stay visible.
    SDL_SetTextureScaleMode(texture,
                            target.w < buffer.width ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

// Character code of a key that gives no text event: control keys and keys without a character
// (0, as the PC reports them); -1 for keys that give text or nothing (modifiers).
int keyWithoutText(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_DELETE:
        return 0;
    default:
        break;
    }
    if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return key.sym - SDLK_a + 1;
    }
    bool noCharacter = (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) ||
                       (key.sym >= SDLK_INSERT && key.sym <= SDLK_UP);
    return noCharacter ? 0 : -1;
}

// First character of a text event, when it fits in 8 bits; 0 otherwise.
int textKey(const char* text) {
    char32_t code = 0;
    decodeUtf8(reinterpret_cast<const unsigned char*>(text), std::strlen(text), code);
    return code < keyCodeLimit ? static_cast<int>(code) : 0;
}

// The inverse of present's placement: window coordinates (points) to the output's pixels, then
// into the rectangle the buffer fills, pixel centres kept.
PixelPoint windowToBuffer(int windowX, int windowY) {
    const FrameBuffer& buffer = *program->frame;
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_Rect target = fittedRectangle(outputWidth, outputHeight, buffer.width, buffer.height);
    double outputX = windowX * static_cast<double>(outputWidth) / std::max(1, windowWidth);
    double outputY = windowY * static_cast<double>(outputHeight) / std::max(1, windowHeight);
    return {(outputX - target.x + 0.5) * buffer.width / target.w - 0.5,
            (outputY - target.y + 0.5) * buffer.height / target.h - 0.5};
}

// The program's name, and the picture's with what works in the window when it can be redrawn.
std::string wantedTitle() {
    std::string title = program_invocation_short_name;
    if (!program->pictureTitle().empty()) {
        title += " " + program->pictureTitle();
        if (program->hasRedrawStep()) {
            title += std::string(hintDash) + mouseHint;
        }
    }
    return title;
}

// X's title conversion follows the character type locale, which the programs leave at "C";
// UTF-8 for the title's dash, for that call alone.
void setUtf8Title(const std::string& title) {
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window, title.c_str());
    if (utf8) {
        std::setlocale(LC_CTYPE, saved.c_str());
    }
}

void followTitle() {
    std::string title = wantedTitle();
    if (title != shownTitle) {
        setUtf8Title(title);
        shownTitle = title;
    }
}

int keyFromEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return closedWindowKey;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            return closedWindowKey;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resizeDue = true;
        }
        presentDue = true; // shown, exposed, resized: draw again
        return -1;
    case SDL_KEYDOWN:
        return keyWithoutText(event.key.keysym);
    case SDL_TEXTINPUT:
        return textKey(event.text.text);
    default:
        if (program->hasRedrawStep() && viewFromMouse(event, windowToBuffer)) {
            viewDue = true;
        }
        return -1;
    }
}

// With a redraw step the picture is drawn afresh at the window's new size, one buffer pixel
// per window pixel; without one the old picture is scaled into the window.
void followWindowSize() {
    resizeDue = false;
    int width = 0;
    int height = 0;
    if (!program->hasRedrawStep() || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 ||
        width <= 0 || height <= 0) {
        return;
    }
    const FrameBuffer& buffer = *program->frame;
    if (width == buffer.width && height == buffer.height) {
        return;
    }
    program->resizeScreen(width, height);
    program->redrawPicture();
}

} // namespace

// One turn of a key wait: handles the window's events until a key, and shows the frame buffer
// when it changed or the window needs it.
int pollWindowSurface() {
    int key = -1;
    SDL_Event event;
    while (key < 0 && SDL_PollEvent(&event) != 0) {
        key = keyFromEvent(event);
    }
    followTitle();
    if (resizeDue) {
        followWindowSize();
    }
    if (viewDue) {
        viewDue = false;
        program->redrawPicture();
    }
    if (presentDue || program->frame->pixels != shownPixels) {
        present();
    }
    return key;
}

bool openWindowSurface(const SurfaceHost* host) {
    program = host;
    if (!startVideo()) {
        return false;
    }
    int width = 0;
    int height = 0;
    chooseWindowSize(width, height);
    window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        closeWindowSurface();
        return false;
    }
    SDL_GetWindowSize(window, &width, &height);
    program->resizeScreen(width, height);
    makeTexture(width, height);
    followTitle();
    presentDue = true;
    return true;
}

void closeWindowSurface() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    textureWidth = 0;
    textureHeight = 0;
    shownPixels.clear();
    presentDue = false;
    resizeDue = false;
    viewDue = false;
    shownTitle.clear();
    SDL_Quit(); // all of SDL: a later window starts afresh
}
