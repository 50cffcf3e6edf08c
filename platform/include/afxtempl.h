// afxtempl.h: the class library's collection templates (folder: platform/mfc): CMap, a hash
// table of chained buckets (17 unless InitHashTable says otherwise). A walk with
// GetStartPosition and GetNextAssoc goes bucket by bucket, each bucket newest first, as the
// class library's does; changing the map during a walk ends it.
#pragma once

#include <afxstr.h>
#include <windef.h>

#include <cstddef>
#include <memory>
#include <vector>

struct __POSITION {};
typedef __POSITION* POSITION;

// The bucket hash of a key: integers and handles by value, strings by their characters.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
    return static_cast<UINT>(static_cast<std::size_t>(key) >> 4);
}
template <>
inline UINT HashKey<const WCHAR*>(const WCHAR* key) {
    UINT hash = 0;
    for (; key && *key; ++key)
        hash = (hash << 5) + hash + *key;
    return hash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
    return HashKey<const WCHAR*>(key.GetString());
}
template <>
inline UINT HashKey<CString>(CString key) {
    return HashKey<const WCHAR*>(key.GetString());
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // Sets the bucket count for a map that is still empty.
    void InitHashTable(UINT size, BOOL = TRUE) {
        if (m_count == 0 && size > 0)
            m_bucketCount = size;
        m_buckets.clear();
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const Node* node = Find(key);
        if (!node)
            return FALSE;
        value = node->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key) {
        if (Node* node = Find(key))
            return node->value;
        if (m_buckets.empty())
            m_buckets.resize(m_bucketCount);
        const UINT bucket = HashKey<ARG_KEY>(key) % m_bucketCount;
        auto node = std::make_unique<Node>();
        node->key = key;
        node->bucket = bucket;
        node->next = std::move(m_buckets[bucket]);
        m_buckets[bucket] = std::move(node);
        ++m_count;
        return m_buckets[bucket]->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_buckets.empty())
            return FALSE;
        std::unique_ptr<Node>* link = &m_buckets[HashKey<ARG_KEY>(key) % m_bucketCount];
        for (; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                *link = std::move((*link)->next);
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        // Unlinks iteratively, so a long chain does not recurse through its destructors.
        for (auto& head : m_buckets)
            while (head)
                head = std::move(head->next);
        m_buckets.clear();
        m_count = 0;
    }

    POSITION GetStartPosition() const {
        return m_count == 0 ? nullptr : Position(FirstFrom(0));
    }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
        const Node* node = reinterpret_cast<const Node*>(position);
        if (!node) {
            position = nullptr;
            return;
        }
        key = node->key;
        value = node->value;
        const Node* next = node->next ? node->next.get() : FirstFrom(node->bucket + 1);
        position = Position(next);
    }

private:
    struct Node {
        KEY key{};
        VALUE value{};
        UINT bucket = 0;
        std::unique_ptr<Node> next;
    };

    Node* Find(ARG_KEY key) const {
        if (m_buckets.empty())
            return nullptr;
        for (Node* node = m_buckets[HashKey<ARG_KEY>(key) % m_bucketCount].get(); node;
             node = node->next.get())
            if (node->key == key)
                return node;
        return nullptr;
    }
    const Node* FirstFrom(UINT bucket) const {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket].get();
        return nullptr;
    }
    static POSITION Position(const Node* node) {
        return reinterpret_cast<POSITION>(const_cast<Node*>(node));
    }

    UINT m_bucketCount = 17;
    std::vector<std::unique_ptr<Node>> m_buckets;
    int m_count = 0;
};
