// The process-wide store of pictures loaded from PNG files, keyed by their converted path.
//
// Only pictures that loaded enter it, and entries are never removed or replaced, so a pointer to
// an entry stays valid for the whole run: objects draw copies of it and pastes keep it.
#pragma once

#include <map>
#include <memory>
#include <string>

class Image;

class ImageCache {
public:
    // The entry of the path, or null.
    Image* find(const std::string& path) const;
    // Stores a loaded picture under the path unless the path has an entry; gives the entry.
    Image* insert(const std::string& path, std::unique_ptr<Image> image);
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::unique_ptr<Image>> entries_;
};

ImageCache& image_cache();
