#include "engine/objects/image_cache.h"

#include "engine/graphics/image.h"

Image* ImageCache::find(const std::string& path) const
{
    auto found = entries_.find(path);
    return found == entries_.end() ? nullptr : found->second.get();
}

Image* ImageCache::insert(const std::string& path, std::unique_ptr<Image> image)
{
    auto [entry, added] = entries_.try_emplace(path, std::move(image));
    return entry->second.get();
}

ImageCache& image_cache()
{
    // Never destroyed: pictures outlive every object, and GL textures must not be deleted after
    // the context is gone at exit.
    static ImageCache* cache = new ImageCache;
    return *cache;
}
