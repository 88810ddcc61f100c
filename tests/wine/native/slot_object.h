#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/windows/win32.h"

namespace orlint::test {

/// A COM object whose methods are given by slot number. A call of a slot that was not given, after
/// the last reference has gone, or from another thread is reported to the test as a fault.
class SlotObject {
 public:
  /// With one reference. Its memory is never freed, so that a late call can be noticed.
  static SlotObject* create(std::string name) { return new SlotObject(std::move(name)); }

  /// Has `method` answer `slot`, with what it gives if that is an HRESULT, else with S_OK.
  SlotObject* on(std::size_t slot, auto method) {
    methods_[slot] = taking_words(std::function(method));
    return this;
  }

  SlotObject* add_reference() {
    ++references_;
    return this;
  }
  void release() { --references_; }

 private:
  /// On x64 every argument of these methods is one word; a RECT travels as its address.
  using Word = std::uintptr_t;
  using Words = std::array<Word, 5>;
  using Entry = HRESULT (*)(SlotObject*, Word, Word, Word, Word, Word);

  explicit SlotObject(std::string name);

  template <class T>
  static T from_word(Word word) {
    if constexpr (std::is_pointer_v<T>) {
      return reinterpret_cast<T>(word);
    } else {
      return static_cast<T>(word);
    }
  }

  template <class Answer, class... Arguments>
  static std::function<HRESULT(const Words&)> taking_words(
      std::function<Answer(Arguments...)> method) {
    return [method](const Words& words) {
      return [&]<std::size_t... i>(std::index_sequence<i...>) {
        if constexpr (std::is_same_v<Answer, HRESULT>) {
          return method(from_word<Arguments>(words[i])...);
        } else {
          method(from_word<Arguments>(words[i])...);
          return S_OK;
        }
      }(std::index_sequence_for<Arguments...>());
    };
  }

  template <std::size_t... slots>
  static const Entry* table_of(std::index_sequence<slots...>);

  HRESULT dispatch(std::size_t slot, const Words& words);

  [[maybe_unused]] const Entry* table_;  ///< First, where a caller looks for it.
  std::string name_;
  std::map<std::size_t, std::function<HRESULT(const Words&)>> methods_;
  int references_ = 1;
  DWORD thread_ = GetCurrentThreadId();
};

}  // namespace orlint::test
