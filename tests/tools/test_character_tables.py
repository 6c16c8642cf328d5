"""The two character tables, NPC_143 and Walker_144, against what the game's tables are known to
hold beyond their counts: how their frame lists run through the bank, which pictures repeat or
are shared, and how the two sides of a pair mirror their hot spots."""
import unittest
from collections import Counter

from imagebank.manifest import Manifest

NPC_FOLLOWING_LEFT = [29, 34, 43, 48, 53, 54, 59, 67, 70, 73, 75, 77, 78]
WALKER_PAIRS = [(0, 16), (1, 15), (2, 14), (31, 17)]
# The walker pairs whose two sides share one hot spot instead of mirroring it.
WALKER_SAME_HOT_SPOT = {12, 13, 14, 15, 34, 45, 51}


def pair_kinds(frames):
    """How a list steps through the bank: to the next picture, to the same one, or elsewhere."""
    kinds = Counter()
    for a, b in zip(frames, frames[1:]):
        kinds["next" if b == a + 1 else "same" if b == a else "jump"] += 1
    return kinds


def shared_positions(frames):
    where = {}
    for position, picture in enumerate(frames):
        where.setdefault(picture, []).append(position)
    return sorted(positions for positions in where.values() if len(positions) > 1)


class CharacterTables(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manifest = Manifest()
        cls.lists = {}
        cls.rows = {}
        for name in ("NPC_143", "Walker_144"):
            table = cls.manifest.catalogue.by_name[name]
            for row in table.rows:
                key = (name, row.animation, row.direction)
                cls.lists[key] = [cls.manifest.number_of(ref) for ref in row.frames]
                cls.rows[key] = row

    def frames(self, name, animation, direction):
        return self.lists[(name, animation, direction)]

    def facts(self, picture):
        facts = self.manifest.pictures[picture].facts
        return facts.hot or (0, 0), facts.action or (0, 0)

    def pictures_of(self, name):
        return {p for (owner, _, _), frames in self.lists.items() if owner == name for p in frames}

    def test_npc_lists_step_through_the_bank_as_the_game_has_them(self):
        kinds = Counter()
        for (name, _, _), frames in self.lists.items():
            if name == "NPC_143":
                kinds += pair_kinds(frames)
        self.assertEqual(kinds, Counter(next=9189, same=72, jump=861))

    def test_npc_left_facing_pictures_follow_the_right_facing_ones_in_13_characters(self):
        following = []
        for animation in range(12, 79):
            right, left = self.frames("NPC_143", animation, 0), self.frames("NPC_143", animation, 16)
            if left == [p + len(set(right)) for p in right]:
                following.append(animation)
        self.assertEqual(following, NPC_FOLLOWING_LEFT)

    def test_npc_pictures_are_used_once_and_repeat_at_the_same_positions_on_both_sides(self):
        users = Counter()
        for (name, _, _), frames in self.lists.items():
            if name == "NPC_143":
                users.update(set(frames))
        self.assertEqual([p for p, count in users.items() if count > 1], [])
        self.assertEqual(min(users), 46)
        self.assertEqual(max(users), 20828)
        for animation in range(12, 79):
            with self.subTest(animation=animation):
                self.assertEqual(shared_positions(self.frames("NPC_143", animation, 0)),
                                 shared_positions(self.frames("NPC_143", animation, 16)))

    def test_an_npc_starts_on_a_last_frame_that_shows_its_seam(self):
        # The last frame, on which an NPC starts and waits during dialogs, shows the picture of
        # frame 33 (where the repeating part begins) in 51 characters, of frame 32 in 10, and a
        # picture of its own in 4; the two characters that repeat all end on frame 0's picture.
        seams = Counter()
        for animation in range(12, 79):
            frames = self.frames("NPC_143", animation, 0)
            if self.rows[("NPC_143", animation, 0)].back_to == 0:
                self.assertEqual(frames[-1], frames[0], animation)
                continue
            seams[33 if frames[-1] == frames[33] else 32 if frames[-1] == frames[32] else "own"] += 1
        self.assertEqual(seams, Counter({33: 51, 32: 10, "own": 4}))

    def test_no_other_type_uses_a_character_picture(self):
        npc, walker = self.pictures_of("NPC_143"), self.pictures_of("Walker_144")
        for picture in npc | walker:
            self.assertEqual(len(self.manifest.pictures[picture].owners), 1, picture)
        self.assertEqual(len(walker), 4326)
        self.assertEqual((min(walker), max(walker)), (177, 22290))

    def test_walker_pairs_have_the_same_shape_on_both_sides(self):
        pairs = 0
        for animation in range(12, 55):
            for right, left in WALKER_PAIRS:
                if ("Walker_144", animation, right) not in self.rows:
                    continue
                pairs += 1
                a, b = self.rows[("Walker_144", animation, right)], self.rows[("Walker_144", animation, left)]
                fa, fb = self.frames("Walker_144", animation, right), self.frames("Walker_144", animation, left)
                with self.subTest(animation=animation, right=right):
                    self.assertEqual((len(fa), len(set(fa)), a.max_speed, a.loops, a.back_to),
                                     (len(fb), len(set(fb)), b.max_speed, b.loops, b.back_to))
                    if animation != 45:
                        self.assertFalse(set(fa) & set(fb))
        self.assertEqual(pairs, 129)

    def test_walker_repeats_and_shared_pictures(self):
        records = {key: frames for key, frames in self.lists.items() if key[0] == "Walker_144"}
        self.assertEqual(sum(len(f) - len(set(f)) for f in records.values()), 104)
        users = Counter()
        for frames in records.values():
            users.update(set(frames))
        self.assertEqual(sum(1 for count in users.values() if count > 1), 164)
        probes = [self.frames("Walker_144", animation, 8)[0] for animation in range(12, 55)]
        self.assertEqual(len(set(probes)), 27)

    def test_walker_sides_mirror_their_hot_spots_but_in_the_listed_creatures(self):
        mirrored, same = [], []
        for animation in range(12, 55):
            for right, left in WALKER_PAIRS:
                if ("Walker_144", animation, right) not in self.rows:
                    continue
                (hot_a, action_a) = self.facts(self.frames("Walker_144", animation, right)[0])
                (hot_b, action_b) = self.facts(self.frames("Walker_144", animation, left)[0])
                if hot_a == hot_b:
                    same.append(animation)
                elif hot_a[1] == hot_b[1] and action_a[1] == action_b[1] and \
                        hot_a[0] + hot_b[0] == action_a[0] + action_b[0]:
                    mirrored.append(animation)
        self.assertEqual(len(mirrored), 102)
        self.assertEqual(len(same), 27)
        self.assertEqual(set(same), WALKER_SAME_HOT_SPOT | {32})

    def test_every_picture_of_a_record_has_one_hot_spot_and_action_point(self):
        for (name, animation, direction), frames in self.lists.items():
            with self.subTest(name=name, animation=animation, direction=direction):
                self.assertEqual(len({self.facts(p) for p in frames}), 1)


if __name__ == "__main__":
    unittest.main()
