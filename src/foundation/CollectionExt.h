#pragma once
// List and sequence helpers, with the uniform and the weighted random pick.
//
// Every pick draws from the one shared generator (engine::Random), and how often it draws is part
// of the behaviour: seeded choices elsewhere only repeat when the same draws happen in the same
// order. A uniform pick draws exactly once (none for an empty collection); a weighted pick draws
// exactly once unless the collection is empty or holds a +infinity weight.
//
// "List" operations take a std::vector; "sequence" operations take any sized range.

#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/Errors.h"
#include "platform/Random.h"

/// The elements of `source` from `offset` to the end, then the first `offset` ones, produced
/// while enumerated. An offset at or below 0 or at or past the end keeps the original order.
/// (A view by view_base: clang 14 cannot instantiate view_interface over a class still being
/// defined, and nothing here needs its helpers.)
template <std::ranges::random_access_range R>
class RotateView : public std::ranges::view_base {
public:
    using Element = std::ranges::range_value_t<R>;
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using reference = std::ranges::range_reference_t<const R>;
        using pointer = void;
        Iterator() = default;
        Iterator(const R* source, std::ptrdiff_t offset, std::ptrdiff_t index)
            : source_(source), offset_(offset), index_(index) {}
        reference operator*() const {
            const std::ptrdiff_t n = std::ranges::ssize(*source_);
            return std::ranges::begin(*source_)[(index_ + offset_) % n];
        }
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++index_; return old; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const R* source_ = nullptr;
        std::ptrdiff_t offset_ = 0;
        std::ptrdiff_t index_ = 0;
    };

    RotateView(const R& source, std::ptrdiff_t offset) : source_(&source), offset_(offset) {}
    /// Reads the source's length now, so the rotation follows the source as it is at enumeration.
    Iterator begin() const {
        const std::ptrdiff_t n = std::ranges::ssize(*source_);
        return Iterator(source_, (offset_ > 0 && offset_ < n) ? offset_ : 0, 0);
    }
    Iterator end() const { return Iterator(source_, 0, std::ranges::ssize(*source_)); }

private:
    const R* source_;
    std::ptrdiff_t offset_;
};

/// Each element of `source` whose key was not produced before, in order, produced while
/// enumerated; every enumeration starts with an empty set of seen keys.
template <std::ranges::forward_range R, class KeySelector>
class DistinctByView : public std::ranges::view_base {
    using SourceIterator = std::ranges::iterator_t<const R>;
    using Key = std::decay_t<std::invoke_result_t<const KeySelector&, const std::ranges::range_value_t<R>&>>;

public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::ranges::range_value_t<R>;
        using difference_type = std::ptrdiff_t;
        using reference = std::ranges::range_reference_t<const R>;
        using pointer = void;
        Iterator() = default;
        Iterator(const DistinctByView* view, SourceIterator at, std::shared_ptr<std::unordered_set<Key>> seen)
            : view_(view), at_(at), seen_(std::move(seen)) {
            SkipSeen();
        }
        reference operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            SkipSeen();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void SkipSeen() {
            const auto last = std::ranges::end(*view_->source_);
            while (at_ != last && !seen_->insert(std::invoke(view_->keySelector_, *at_)).second) ++at_;
        }
        const DistinctByView* view_ = nullptr;
        SourceIterator at_{};
        std::shared_ptr<std::unordered_set<Key>> seen_;
    };

    DistinctByView(const R& source, KeySelector keySelector) : source_(&source), keySelector_(std::move(keySelector)) {}
    Iterator begin() const {
        return Iterator(this, std::ranges::begin(*source_), std::make_shared<std::unordered_set<Key>>());
    }
    Iterator end() const { return Iterator(this, std::ranges::end(*source_), nullptr); }

private:
    const R* source_;
    KeySelector keySelector_;
};

/// Static list and sequence helpers.
class CollectionExt {
public:
    template <class R>
    using Element = std::ranges::range_value_t<R>;

    /// The element at one uniform draw in [0, count); the default value without a draw when empty.
    template <std::ranges::sized_range R>
    static Element<R> GetRandomOrDefault(const R& items) {
        const auto count = static_cast<int>(std::ranges::size(items));
        if (count == 0) return Element<R>{};
        const int index = engine::Random::Range(0, count);
        return *std::ranges::next(std::ranges::begin(items), index);
    }

    /// A random index chosen in proportion to `weight(element)`; -1 when nothing can be picked.
    /// Negative, NaN and -infinity weights are ignored; the first +infinity weight wins without a
    /// draw; otherwise exactly one unit draw is made (none for an empty collection). The weight
    /// function is called twice per element and must answer the same both times.
    template <std::ranges::sized_range R, class Weight>
    static int GetRandomWeightedIndex(const R& items, Weight&& weight) {
        if (std::ranges::size(items) == 0) return -1;
        float total = 0;
        int index = 0;
        for (const auto& item : items) {
            const float w = static_cast<float>(std::invoke(weight, item));
            if (w == std::numeric_limits<float>::infinity()) return index;
            if (w >= 0) total += w;  // NaN fails the test as well
            ++index;
        }
        const float r = engine::Random::value();
        float accumulated = 0;
        int lastPositive = -1;
        index = 0;
        for (const auto& item : items) {
            const float w = static_cast<float>(std::invoke(weight, item));
            if (w > 0) {
                accumulated += w / total;
                lastPositive = index;
                if (accumulated >= r) return index;
            }
            ++index;
        }
        // The shares of the positive weights add up to 1 only up to rounding; a draw of exactly 1
        // can land just above their sum, and it still belongs to the last positive weight.
        return lastPositive;
    }

    /// The element at the weighted index, or the default value when it is -1.
    template <std::ranges::sized_range R, class Weight>
    static Element<R> GetRandomWeightedOrDefault(const R& items, Weight&& weight) {
        const int index = GetRandomWeightedIndex(items, std::forward<Weight>(weight));
        if (index < 0) return Element<R>{};
        return *std::ranges::next(std::ranges::begin(items), index);
    }

    /// The element at `index`; the default value at or past the end; a negative index throws
    /// std::out_of_range.
    template <std::ranges::sized_range R>
    static Element<R> ElementAtOrDefault(const R& items, int index) {
        if (index < 0) throw std::out_of_range("Index was out of range. Must be non-negative.");
        if (static_cast<std::size_t>(index) >= std::ranges::size(items)) return Element<R>{};
        return *std::ranges::next(std::ranges::begin(items), index);
    }

    /// The first element (in order) for which `predicate` holds, else `defVal`; an empty
    /// predicate throws ArgumentError("predicate").
    template <std::ranges::range R>
    static Element<R> FirstOrDefault(const R& source, const std::function<bool(const Element<R>&)>& predicate,
                                     Element<R> defVal) {
        if (!predicate) throw ArgumentError("predicate");
        for (const auto& item : source)
            if (predicate(item)) return item;
        return defVal;
    }

    /// True when `list` is missing or empty.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }

    /// Adds `item` and answers true when `condition(item)` holds; else false.
    template <class T>
    static bool AddIf(std::vector<T>& list, const std::type_identity_t<T>& item, const std::function<bool(const std::type_identity_t<T>&)>& condition) {
        if (!condition(item)) return false;
        list.push_back(item);
        return true;
    }

    /// Adds `item` and answers true when no element equals it; else false.
    template <class T>
    static bool AddIfNotContains(std::vector<T>& list, const T& item) {
        for (const T& existing : list)
            if (existing == item) return false;
        list.push_back(item);
        return true;
    }

    /// Adds `item` and answers true when no element satisfies `predicate`; else false.
    template <class T>
    static bool AddIfNotContains(std::vector<T>& list, const std::type_identity_t<T>& item, const std::function<bool(const std::type_identity_t<T>&)>& predicate) {
        for (const T& existing : list)
            if (predicate(existing)) return false;
        list.push_back(item);
        return true;
    }

    /// Adds `item` and returns it.
    template <class T>
    static T& AddReturn(std::vector<T>& list, T item) {
        list.push_back(std::move(item));
        return list.back();
    }

    /// Removes element 0; false when empty.
    template <class T>
    static bool RemoveFirst(std::vector<T>& list) {
        if (list.empty()) return false;
        list.erase(list.begin());
        return true;
    }

    /// Removes the first element that matches; false when none does.
    template <class T>
    static bool RemoveFirst(std::vector<T>& list, const std::function<bool(const std::type_identity_t<T>&)>& predicate) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (predicate(*it)) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Removes the last element; false when empty.
    template <class T>
    static bool RemoveLast(std::vector<T>& list) {
        if (list.empty()) return false;
        list.pop_back();
        return true;
    }

    /// Calls `action` on every element in order.
    template <std::ranges::range R, class Action>
    static void ForEach(R&& source, Action&& action) {
        for (auto&& item : source) std::invoke(action, item);
    }

    /// Lazily: the elements from `offset` to the end, then the first `offset` ones. The source
    /// must outlive the enumeration.
    template <std::ranges::random_access_range R>
    static RotateView<R> Rotate(const R& source, int offset) {
        return RotateView<R>(source, offset);
    }

    /// Lazily: each element whose key was not seen before, the first of each key kept, in order.
    /// The source must outlive the enumeration.
    template <std::ranges::forward_range R, class KeySelector>
    static DistinctByView<R, KeySelector> DistinctBy(const R& source, KeySelector keySelector) {
        return DistinctByView<R, KeySelector>(source, std::move(keySelector));
    }

    /// A hash set of the elements under `comparer` (which hashes one element and compares two).
    template <std::ranges::range R, class Comparer>
    static std::unordered_set<Element<R>, Comparer, Comparer> ToHashSet(const R& source, const Comparer& comparer) {
        std::unordered_set<Element<R>, Comparer, Comparer> set(0, comparer, comparer);
        for (const auto& item : source) set.insert(item);
        return set;
    }

    /// A new array of `count` elements filled from the start of `source` (the rest stay default).
    /// A negative count throws ArgumentOutOfRangeError("count"); a source longer than `count`
    /// throws std::out_of_range.
    template <std::ranges::range R>
    static std::vector<Element<R>> ToArray(const R& source, int count) {
        if (count < 0) throw ArgumentOutOfRangeError("count");
        std::vector<Element<R>> out(static_cast<std::size_t>(count));
        std::size_t i = 0;
        for (const auto& item : source) {
            if (i >= out.size()) throw std::out_of_range("Index was outside the bounds of the array.");
            out[i++] = item;
        }
        return out;
    }
};
