#pragma once
// What the reports learn once for the process (a page band's height, the row heights of a kind of
// table, a batch's layout, a font's advances), kept by key and shared by every thread: at most so
// many values, the whole cache emptied when a new key finds it full (learning a value again costs
// less than keeping track of the ones used last). A function keeps one as a static.
#include <QHash>
#include <mutex>
#include <optional>
#include <utility>

namespace kova {

template <class Key, class Value> class BoundedCache {
public:
    explicit BoundedCache(qsizetype kept) : m_kept(kept) {}
    BoundedCache(const BoundedCache &) = delete;
    BoundedCache &operator=(const BoundedCache &) = delete;

    // The value kept for the key, if any.
    std::optional<Value> find(const Key &key) const
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_values.constFind(key); it != m_values.cend()) return *it;
        return std::nullopt;
    }
    void keep(const Key &key, Value value)
    {
        std::lock_guard lock(m_mutex);
        // Only a new key needs room; a key kept already has its value replaced.
        if (m_values.size() >= m_kept && !m_values.contains(key)) m_values.clear();
        m_values.insert(key, std::move(value));
    }

private:
    const qsizetype m_kept;
    // A standard mutex, whose waits a thread sanitizer sees (Qt's mutexes wait on futexes it
    // does not know).
    mutable std::mutex m_mutex;
    QHash<Key, Value> m_values;
};

} // namespace kova
