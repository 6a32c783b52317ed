#pragma once
// Owns one reference to a GObject (a libgsf input, container or stream).

#include <glib-object.h>

template <typename T>
class gobject_ref {
public:
    explicit gobject_ref(T* object = nullptr) : object_(object) {}
    ~gobject_ref() {
        if (object_)
            g_object_unref(object_);
    }
    gobject_ref(const gobject_ref&) = delete;
    gobject_ref& operator=(const gobject_ref&) = delete;

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_;
};
