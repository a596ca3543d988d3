// The saver form loaded as its load handler leaves it just before the storm, so that a test or
// the benchmark runs the storm's start and its passes itself, on the real window.
#pragma once

#include <string>

#include "saver/win32/saver_form.h"
#include "storm/storm.h"

namespace orvane::testing {

class TestSaver : public saver::Zoph_S {
 public:
  std::u16string commandText;  // what leaving reads as the command line; empty: not the saver mode
  storm::Storm& state() { return storm_; }

 protected:
  void OnLoad() override { ShowSnapshot(); }
  std::u16string CommandText() override { return commandText; }
};

}  // namespace orvane::testing
