// What the GUI layer passes around: every component is an Object, so a form can own and release
// any of them, and an event can name any of them as its sender.
#pragma once

namespace gui {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

// An operation bound to an object: what a component calls when its event happens. Bind member
// functions with notify<&T::Method>(object) and closeQuery<&T::Method>(object).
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

}  // namespace gui
