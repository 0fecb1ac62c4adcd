// What the GUI layer passes around: every component is an Object, so a form can own and release
// any of them, and an event can name any of them as its sender.
#pragma once
#include <string>
#include <vector>

namespace gui {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

// An operation bound to an object: what a component calls when its event happens. Bind member
// functions with notify<&T::Method>(object), closeQuery<&T::Method>(object) and
// fileDrop<&T::Method>(object).
struct Notify {
    void* object = nullptr;
    void (*call)(void* object, Object& sender) = nullptr;
    void operator()(Object& sender) const {
        if (call) call(object, sender);
    }
};

struct CloseQuery {
    void* object = nullptr;
    void (*call)(void* object, Object& sender, bool& accept) = nullptr;
    void operator()(Object& sender, bool& accept) const {
        if (call) call(object, sender, accept);
    }
};

// The files of one drop, full paths in UTF-8.
struct FileDrop {
    void* object = nullptr;
    void (*call)(void* object, Object& sender, const std::vector<std::string>& files) = nullptr;
    void operator()(Object& sender, const std::vector<std::string>& files) const {
        if (call) call(object, sender, files);
    }
};

template <auto Method, class T>
Notify notify(T* object) {
    return {object, [](void* self, Object& sender) { (static_cast<T*>(self)->*Method)(sender); }};
}

template <auto Method, class T>
CloseQuery closeQuery(T* object) {
    return {object, [](void* self, Object& sender, bool& accept) {
                (static_cast<T*>(self)->*Method)(sender, accept);
            }};
}

template <auto Method, class T>
FileDrop fileDrop(T* object) {
    return {object, [](void* self, Object& sender, const std::vector<std::string>& files) {
                (static_cast<T*>(self)->*Method)(sender, files);
            }};
}

}  // namespace gui
