// The baseline of the window measurements: the least an SDL2 + SDL2_ttf program does to show one
// line of text in a window, then sleep in SDL_WaitEvent until it is closed.
//   minimal_sdl [software|accelerated]
// Prints "Window first frame : <ms>" once the text is presented.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool software = argc < 2 || std::strcmp(argv[1], "accelerated") != 0;
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Uint64 start = SDL_GetPerformanceCounter();
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
  TTF_Font* font = TTF_OpenFont(BV_SOURCE_ROOT "/assets/fonts/game.ttf", 32);
  if (!renderer || !font) return 1;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Brainvale", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const SDL_Rect at{40, 40, surface->w, surface->h};
  SDL_FreeSurface(surface);
  bool first = true;
  SDL_Event e;
  for (;;) {
    SDL_SetRenderDrawColor(renderer, 30, 40, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &at);
    SDL_RenderPresent(renderer);
    if (first) {
      first = false;
      const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
      std::fprintf(stderr, "Window first frame : %.1f\n", ms);
    }
    if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
  }
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
