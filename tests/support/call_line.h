// How the test platforms write down one call: "Name(arg, arg)", null texts as "null".
#pragma once

#include <sstream>
#include <string>

namespace orvane::testing {

template <class... T>
std::string CallLine(const char* name, const T&... args) {
  std::ostringstream out;
  out << name << '(';
  const char* separator = "";
  ((out << separator << args, separator = ", "), ...);
  out << ')';
  return out.str();
}

inline std::string CallText(const char* s) {
  return s == nullptr ? "null" : s;
}

}  // namespace orvane::testing
