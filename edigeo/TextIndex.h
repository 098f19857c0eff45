#pragma once
// TextIndex.h: hash tables keyed by text and searched by view. The record
// store and the model keep their records in key order (the order they are
// drawn and listed in) while every link, pointer and attribute of a member
// is looked up by key: a hash finds it in one comparison where the ordered
// map compares keys that mostly share their first dozen characters.
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <unordered_map>

namespace edigeo {

struct TextHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return size_t(qHash(text)); }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <typename T>
using TextIndex = std::unordered_map<QString, T, TextHash, TextEqual>;

} // namespace edigeo
