// The baseline page of the web benchmarks: SDL2 and SDL2_ttf built with the game's toolchain and
// flags, one window, one line of text, one frame per browser frame. It logs its events, so a
// driver can see touches and clicks arrive.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten/emscripten.h>

#include <cstdio>

namespace {

struct Hello {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* text = nullptr;
  int frames = 0;
};

void frame(void* arg) {
  auto& h = *static_cast<Hello*>(arg);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN) std::printf("Hello event : %u\n", e.type);
  }
  SDL_SetRenderDrawColor(h.renderer, 27, 42, 107, 255);
  SDL_RenderClear(h.renderer);
  if (h.text) {
    SDL_Rect at{40, 40, 0, 0};
    SDL_QueryTexture(h.text, nullptr, nullptr, &at.w, &at.h);
    SDL_RenderCopy(h.renderer, h.text, nullptr, &at);
  }
  SDL_RenderPresent(h.renderer);
  if (++h.frames == 1) EM_ASM({ if (Module.bv) Module.bv.firstFrame(); });
}

}  // namespace

int main() {
  static Hello h;
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  TTF_Init();
  h.window = SDL_CreateWindow("hello", 0, 0, 390, 844, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  h.renderer = SDL_CreateRenderer(h.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (TTF_Font* font = TTF_OpenFont("/app/assets/fonts/game.ttf", 32)) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Hello", SDL_Color{255, 255, 255, 255});
    h.text = SDL_CreateTextureFromSurface(h.renderer, s);
    SDL_FreeSurface(s);
  }
  emscripten_set_main_loop_arg(frame, &h, 0, 0);
  return 0;
}
