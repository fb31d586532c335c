#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The scene references one behaviour reads, listed once by the behaviour
// itself (its `references()`, beside its fields): the scene check reports
// each one left unset, and the tests walk the same list, so a field added
// later is checked as soon as it is listed.
class SceneReferences {
 public:
  struct Entry {
    std::string field;
    bool set = false;  // the reference, or every entry a list needs, is there
    // Where the field itself lies, so a test can tell that no field of a
    // registry is left out of its list.
    const void* begin = nullptr;
    const void* end = nullptr;
  };

  explicit SceneReferences(std::string owner) : owner_(std::move(owner)) {}

  template <class T>
  SceneReferences& add(const char* field, T* const& reference) {
    return record(field, reference != nullptr, reference);
  }
  template <class T>
  SceneReferences& add(const char* field, const std::shared_ptr<T>& reference) {
    return record(field, reference != nullptr, reference);
  }
  // A list needs `count` entries, none of them unset.
  template <class T>
  SceneReferences& add(const char* field, const std::vector<T>& list, std::size_t count) {
    bool complete = list.size() >= count;
    for (const T& entry : list) complete = complete && entry != nullptr;
    return record(field, complete, list);
  }

  const std::string& owner() const { return owner_; }
  const std::vector<Entry>& entries() const& { return entries_; }
  // From a list just made, a copy: a loop over it must not outlive it.
  std::vector<Entry> entries() && { return std::move(entries_); }

 private:
  template <class Field>
  SceneReferences& record(const char* field, bool set, const Field& stored) {
    entries_.push_back({field, set, &stored, &stored + 1});
    return *this;
  }

  std::string owner_;
  std::vector<Entry> entries_;
};

}  // namespace platform
