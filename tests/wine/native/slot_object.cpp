#include "slot_object.h"

#include "test_link.h"

namespace orlint::test {

template <std::size_t... slots>
const SlotObject::Entry* SlotObject::table_of(std::index_sequence<slots...>) {
  static constexpr std::array<Entry, sizeof...(slots)> table = {
      [](SlotObject* object, Word a, Word b, Word c, Word d, Word e) {
        return object->dispatch(slots, {a, b, c, d, e});
      }...};
  return table.data();
}

SlotObject::SlotObject(std::string name)
    : table_(table_of(std::make_index_sequence<64>())), name_(std::move(name)) {
  on(1, [this] { add_reference(); });
  on(2, [this] { release(); });
}

HRESULT SlotObject::dispatch(std::size_t slot, const Words& words) {
  const auto fault = [&](const char* why) {
    report("fault", name_ + " slot " + std::to_string(slot) + ": " + why);
    return E_FAIL;
  };
  if (references_ <= 0) return fault("called without a reference");
  if (GetCurrentThreadId() != thread_) return fault("called from another thread");
  if (!methods_.contains(slot)) return fault("no such method");
  return methods_[slot](words);
}

}  // namespace orlint::test
