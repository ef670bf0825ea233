/*
 * Replaces the global operator new and delete so that the requested size of a block is added to a
 * running total in take() and subtracted in give(). take() also raises a peak, which PeakMemory
 * reads against the total at its own start. The counters belong to the whole process: allocations
 * from other threads count too, and a PeakMemory started inside another resets the figures of
 * both.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak_held{0};
std::atomic<std::size_t> base{0};

// Every block carries its size and alignment just before the address handed out.
constexpr std::size_t kHeader = 64;

void* take(std::size_t size, std::size_t align, bool nothrow) {
  const std::size_t a = align > kHeader ? align : kHeader;
  // Room for one extra `a` in front, rounded up because aligned_alloc wants a multiple of the
  // alignment: size 100 with a = 64 gives 227 / 64 * 64 = 192.
  const std::size_t total = (size + a + a - 1) / a * a;
  auto* block = static_cast<unsigned char*>(std::aligned_alloc(a, total));
  if (block == nullptr) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  // Moving by a whole `a` keeps the address aligned and lets give() find the block's start again.
  unsigned char* user = block + a;
  reinterpret_cast<std::size_t*>(user)[-1] = size;
  reinterpret_cast<std::size_t*>(user)[-2] = a;
  const std::size_t now = held.fetch_add(size) + size;
  std::size_t seen = peak_held.load();
  // A failed exchange reloads `seen`, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > seen && !peak_held.compare_exchange_weak(seen, now)) {
  }
  return user;
}

void give(void* p) noexcept {
  if (p == nullptr) return;
  auto* user = static_cast<unsigned char*>(p);
  // Both values must be read before the free, as they lie inside the block.
  const std::size_t size = reinterpret_cast<std::size_t*>(user)[-1];
  const std::size_t a = reinterpret_cast<std::size_t*>(user)[-2];
  held.fetch_sub(size);
  std::free(user - a);
}

}  // namespace

void* operator new(std::size_t size) { return take(size, 0, false); }
void* operator new[](std::size_t size) { return take(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size, 0, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return take(size, 0, true); }
void* operator new(std::size_t size, std::align_val_t a) { return take(size, static_cast<std::size_t>(a), false); }
void* operator new[](std::size_t size, std::align_val_t a) { return take(size, static_cast<std::size_t>(a), false); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(a), true);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(a), true);
}
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }

namespace bv::test {

PeakMemory::PeakMemory() {
  base = held.load();
  // Taken from base, not from a second read of held, so that peak() starts from 0.
  peak_held = base.load();
}

PeakMemory::~PeakMemory() = default;

std::size_t PeakMemory::peak() const { return peak_held.load() - base.load(); }

}  // namespace bv::test
