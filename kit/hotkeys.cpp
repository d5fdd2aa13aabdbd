// Hot-key lists. The kit owns every list; chgonkey hands out the previous one
// for the caller to put back later. An empty list is the same as no list, so
// an empty list that is swapped out is freed and handed out as nullptr: the
// empty lists that modal prompts install never pile up.
#include <algorithm>
#include <memory>
#include <vector>

#include "kit/hotkeys_internal.h"
#include "kit/werror.h"

struct OnKeyList {
    std::vector<HotKey> keys;
};

namespace {

std::vector<std::unique_ptr<OnKeyList>> lists;  // every list alive
OnKeyList* current = nullptr;                   // nullptr: the empty list

void release(OnKeyList* list) {
    std::erase_if(lists, [&](const auto& owned) { return owned.get() == list; });
}

OnKeyList* current_list() {
    if (!current) {
        lists.push_back(std::make_unique<OnKeyList>());
        current = lists.back().get();
    }
    return current;
}

}  // namespace

int setonkey(int keycode, HotKeyFunc func, int passback) {
    std::vector<HotKey>& keys = current_list()->keys;
    auto it = std::find_if(keys.begin(), keys.end(),
                           [&](const HotKey& key) { return key.keycode == keycode; });
    if (!func) {
        if (it != keys.end()) keys.erase(it);
    } else if (it != keys.end()) {
        *it = {keycode, func, passback};
    } else {
        keys.push_back({keycode, func, passback});
    }
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

OnKeyList* chgonkey(OnKeyList* list) {
    OnKeyList* previous = current;
    current = list;
    set_werrno(W_NOERROR);
    if (previous && previous != list && previous->keys.empty()) {
        release(previous);
        return nullptr;
    }
    return previous;
}

void freonkey() {
    if (current) current->keys.clear();
    set_werrno(W_NOERROR);
}

bool find_hotkey(int keycode, HotKey* found) {
    if (!current) return false;
    for (const HotKey& key : current->keys) {
        if (key.keycode == keycode) {
            *found = key;
            return true;
        }
    }
    return false;
}

void hotkeys_reset() {
    current = nullptr;
    lists.clear();
}
