#include "engine/objects/overlap_grid.h"

#include <algorithm>

#include "engine/objects/frame_object.h"

namespace {

// The grid holds at most this many cells per listed member, and a few more: few enough that an
// empty room's cells cost little, many enough that most cells list a member or two.
constexpr long long cells_per_member = 4, spare_cells = 64;

bool share_a_pixel(const CollisionBox& a, const CollisionBox& b)
{
    return b.x1 < a.x2 && b.y1 < a.y2 && a.x1 < b.x2 && a.y1 < b.y2;
}

}  // namespace

bool box_that_can_overlap(FrameObject* object, CollisionBox& box)
{
    if (!object || object->destroying)
        return false;
    const CollisionBase* shape = object->get_collision();
    if (!shape)
        return false;
    box = shape->get_box();
    return box.x1 < box.x2 && box.y1 < box.y2;
}

OverlapGrid::OverlapGrid(const SelectionList& members) : boxes_(members.size())
{
    std::vector<std::uint32_t> listed;
    long long sizes = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        CollisionBox& box = boxes_[i];
        if (!box_that_can_overlap(members[i], box)) {
            box = {};
            continue;
        }
        extent_ = listed.empty() ? box
                                 : CollisionBox{std::min(extent_.x1, box.x1), std::min(extent_.y1, box.y1),
                                                std::max(extent_.x2, box.x2), std::max(extent_.y2, box.y2)};
        sizes += std::max(static_cast<long long>(box.x2) - box.x1, static_cast<long long>(box.y2) - box.y1);
        listed.push_back(static_cast<std::uint32_t>(i));
    }
    if (listed.empty())
        return;

    // Cells the size of a member, on average, unless that makes too many: members far apart
    // share larger cells.
    const long long most_cells = cells_per_member * static_cast<long long>(listed.size()) + spare_cells;
    const long long width = static_cast<long long>(extent_.x2) - extent_.x1;
    const long long height = static_cast<long long>(extent_.y2) - extent_.y1;
    cell_ = std::max(1LL, sizes / static_cast<long long>(listed.size()));
    for (;; cell_ *= 2) {
        columns_ = (width + cell_ - 1) / cell_;
        rows_ = (height + cell_ - 1) / cell_;
        if (columns_ <= most_cells && rows_ <= most_cells && columns_ * rows_ <= most_cells)
            break;
    }

    // Each member in every cell its box covers, in the members' order within each cell.
    auto for_each_cell = [this](const CollisionBox& box, auto&& visit) {
        for (long long row = cell_of_y(box.y1); row <= cell_of_y(box.y2 - 1LL); ++row)
            for (long long column = cell_of_x(box.x1); column <= cell_of_x(box.x2 - 1LL); ++column)
                visit(row * columns_ + column);
    };
    first_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    for (std::uint32_t i : listed)
        for_each_cell(boxes_[i], [this](long long cell) { ++first_[cell + 1]; });
    for (std::size_t cell = 1; cell < first_.size(); ++cell)
        first_[cell] += first_[cell - 1];
    listed_.resize(first_.back());
    std::vector<std::uint32_t> filled(first_.begin(), first_.end() - 1);
    for (std::uint32_t i : listed)
        for_each_cell(boxes_[i], [&](long long cell) { listed_[filled[cell]++] = i; });
}

void OverlapGrid::find(const CollisionBox& box, std::vector<std::size_t>& found) const
{
    found.clear();
    if (columns_ == 0 || box.x1 >= box.x2 || box.y1 >= box.y2 || !share_a_pixel(box, extent_))
        return;
    const long long first_column = cell_of_x(std::max(box.x1, extent_.x1));
    const long long last_column = cell_of_x(std::min(box.x2, extent_.x2) - 1LL);
    const long long first_row = cell_of_y(std::max(box.y1, extent_.y1));
    const long long last_row = cell_of_y(std::min(box.y2, extent_.y2) - 1LL);
    for (long long row = first_row; row <= last_row; ++row)
        for (long long column = first_column; column <= last_column; ++column) {
            const long long cell = row * columns_ + column;
            for (std::uint32_t n = first_[cell]; n < first_[cell + 1]; ++n) {
                const CollisionBox& member = boxes_[listed_[n]];
                // A member found in several cells is taken in one: the cell of the corner where
                // the two boxes begin to share pixels.
                if (share_a_pixel(member, box) && cell_of_x(std::max(member.x1, box.x1)) == column &&
                    cell_of_y(std::max(member.y1, box.y1)) == row)
                    found.push_back(listed_[n]);
            }
        }
    std::sort(found.begin(), found.end());
}

FrameObject* OverlapIndex::first_overlapped(FrameObject* object) const
{
    CollisionBox box;
    if (!box_that_can_overlap(object, box))
        return nullptr;
    std::vector<std::size_t> near;
    grid_.find(box, near);
    for (std::size_t member : near)
        if (object->overlaps(members_[member]))
            return members_[member];
    return nullptr;
}
