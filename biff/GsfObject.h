#pragma once

#include <glib-object.h>

#include <memory>

namespace quorvel::workbook {

// Owns a libgsf object (a GObject) and drops its reference when it goes.
struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

// What a libgsf constructor that reports through a GError makes, or null. Callers say why in
// their own words, so the error's text is dropped.
template <typename T, typename Make>
GsfPtr<T> MadeOrNull(Make make)
{
    GError* error = nullptr;
    GsfPtr<T> made(make(&error));
    if (error)
        g_error_free(error);
    return made;
}

} // namespace quorvel::workbook
