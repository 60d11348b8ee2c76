// JSON lists in the wrapper form {"Items": [...]}, the form in which the remote tuning record
// carries its lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

class JsonCollectionHelper {
public:
    /// The record around a list: one field, Items.
    template <class T>
    struct Wrapper {
        std::vector<T> Items;

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("Items", s.Items);
        }
    };

    /// Reads {"Items": [...]}; a text without "Items" gives an empty list. Text that is not JSON,
    /// or a value of the wrong type, throws engine::JsonError to the caller.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        engine::FromJson(engine::Parse(json), wrapper);
        return std::move(wrapper.Items);
    }

    /// The list as compact wrapper text on one line.
    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        return ToJson(array, false);
    }

    /// The list as wrapper text, pretty-printed when asked.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        Wrapper<T> wrapper{array};
        engine::Json json = engine::ToJson(wrapper);
        return prettyPrint ? engine::Dump(json) : json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
};
