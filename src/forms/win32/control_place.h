// What every control has, with a window of its own or without: its name, its container, and its
// place in the container's scale, kept even while nothing shows it.
#pragma once

#include <string>
#include <utility>

#include "core/numbers.h"

namespace orvane::forms {

class Container;

// Self moves the control on the screen its own way (a window moved, an area repainted):
// Self::Move(left, top, width, height), which stores the place with SetPlace.
template <class Self>
class ControlPlace {
 public:
  ControlPlace(Container& container, std::string name)
      : container_(container), name_(std::move(name)) {}
  ControlPlace(const ControlPlace&) = delete;
  ControlPlace& operator=(const ControlPlace&) = delete;

  const std::string& name() const { return name_; }
  Container& container() const { return container_; }

  Single Left() const { return left_; }
  Single Top() const { return top_; }
  Single Width() const { return width_; }
  Single Height() const { return height_; }
  void SetLeft(Single value) { self().Move(value, top_, width_, height_); }
  void SetTop(Single value) { self().Move(left_, value, width_, height_); }
  void SetWidth(Single value) { self().Move(left_, top_, value, height_); }
  void SetHeight(Single value) { self().Move(left_, top_, width_, value); }
  void Move(Single left, Single top) { self().Move(left, top, width_, height_); }

 protected:
  ~ControlPlace() = default;
  void SetPlace(Single left, Single top, Single width, Single height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }

  Container& container_;
  std::string name_;
  Single left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace orvane::forms
