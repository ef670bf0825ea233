#pragma once
// A bare TCP connection to a loopback port, for clients that misbehave on purpose: heads sent
// a byte at a time, bodies that never end, connections left idle.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace bv::test {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port; throws std::runtime_error when it cannot.
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&&) = delete;
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the peer has closed or reset the connection.
  bool send(std::string_view bytes);
  // Everything that arrives until the peer closes or `wait` passes without a byte.
  std::string read_until_closed(std::chrono::milliseconds wait);
  // True when the peer has closed the connection (a read returns end of stream or an error)
  // within `wait`.
  bool closed_within(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
};

// Raises this process's open-file limit to at least `wanted` (up to the hard limit); returns
// the limit in force afterwards.
std::size_t raise_open_file_limit(std::size_t wanted);

// "POST /api/<path> HTTP/1.1" with a form body, as one piece of text.
std::string form_post(std::string_view path, std::string_view body, std::string_view extra_headers = "");

}  // namespace bv::test
