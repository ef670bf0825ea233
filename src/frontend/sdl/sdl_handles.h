#pragma once
// Owning handles for SDL objects.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace bv::frontend::sdl {

template <auto Free>
struct SdlDeleter {
  template <class T>
  void operator()(T* p) const {
    if (p) Free(p);
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;

// One SDL subsystem (or set of them) held for the object's lifetime; SDL counts the holders.
class SubsystemHold {
 public:
  explicit SubsystemHold(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
  ~SubsystemHold() {
    if (flags_) SDL_QuitSubSystem(flags_);
  }
  SubsystemHold(const SubsystemHold&) = delete;
  SubsystemHold& operator=(const SubsystemHold&) = delete;
  [[nodiscard]] bool ok() const { return flags_ != 0; }

 private:
  Uint32 flags_;
};

// SDL_ttf held for the object's lifetime; SDL_ttf counts the holders.
class TtfHold {
 public:
  TtfHold() : ok_(TTF_Init() == 0) {}
  ~TtfHold() {
    if (ok_) TTF_Quit();
  }
  TtfHold(const TtfHold&) = delete;
  TtfHold& operator=(const TtfHold&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace bv::frontend::sdl
