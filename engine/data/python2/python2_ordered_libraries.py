"""The libraries that keep a world script's values in order, with Python 2's ordering.

The engine loads this module into the embedded interpreter as "python2_ordered_libraries".
Python 3's heapq, bisect and queue.PriorityQueue compare with Python 3's "<", which refuses what
Python 2 put in order: a timer queue of (time, callback) or (time, event) entries fails as soon as
two entries share a time. LIBRARIES holds, for python2_modules, the makers of their Python 2
forms, whose comparisons are those of python2_ordering (the order of the script's own code).
"""

from python2_ordering import less, sorted_list


def _sift_down(heap, start, position):
    """Moves heap[position] up towards start until its parent is not greater."""
    item = heap[position]
    while position > start:
        parent_position = (position - 1) >> 1
        parent = heap[parent_position]
        if not less(item, parent):
            break
        heap[position] = parent
        position = parent_position
    heap[position] = item


def _sift_up(heap, position):
    """Moves the smaller child up into heap[position] until a leaf, then puts the item there and
    moves it down into place."""
    end, start, item = len(heap), position, heap[position]
    child = 2 * position + 1
    while child < end:
        right = child + 1
        if right < end and not less(heap[child], heap[right]):
            child = right
        heap[position] = heap[child]
        position, child = child, 2 * child + 1
    heap[position] = item
    _sift_down(heap, start, position)


def _as_heap(heap):
    if not isinstance(heap, list):
        raise TypeError("heap argument must be a list")
    return heap


def heappush(heap, item):
    _as_heap(heap).append(item)
    _sift_down(heap, 0, len(heap) - 1)


def heappop(heap):
    if not _as_heap(heap):
        raise IndexError("index out of range")
    last = heap.pop()
    if not heap:
        return last
    smallest, heap[0] = heap[0], last
    _sift_up(heap, 0)
    return smallest


def heapreplace(heap, item):
    if not _as_heap(heap):
        raise IndexError("index out of range")
    smallest, heap[0] = heap[0], item
    _sift_up(heap, 0)
    return smallest


def heappushpop(heap, item):
    if _as_heap(heap) and less(heap[0], item):
        item, heap[0] = heap[0], item
        _sift_up(heap, 0)
    return item


def heapify(heap):
    for position in reversed(range(len(_as_heap(heap)) // 2)):
        _sift_up(heap, position)


def nsmallest(n, iterable, key=None):
    """The n smallest items, the earlier of equal ones first: what Python 2's gave."""
    return sorted_list(iterable, key=key)[:max(n, 0)]


def nlargest(n, iterable, key=None):
    return sorted_list(iterable, key=key, reverse=True)[:max(n, 0)]


_END = object()


def merge(*iterables):
    """The items of sorted iterables in one sorted run, those of earlier iterables first among
    equal ones. Each entry of the heap is [item, the iterable's place, its iterator]: two
    entries never compare their iterators."""
    heap = []
    for order, items in enumerate(map(iter, iterables)):
        first = next(items, _END)
        if first is not _END:
            heap.append([first, order, items])
    heapify(heap)
    while heap:
        entry = heap[0]
        yield entry[0]
        entry[0] = next(entry[2], _END)
        if entry[0] is _END:
            heappop(heap)
        else:
            heapreplace(heap, entry)


def _bounds(items, low, high):
    if low < 0:
        raise ValueError("lo must be non-negative")
    return low, len(items) if high is None else high


def bisect_right(a, x, lo=0, hi=None):
    lo, hi = _bounds(a, lo, hi)
    while lo < hi:
        middle = (lo + hi) // 2
        if less(x, a[middle]):
            hi = middle
        else:
            lo = middle + 1
    return lo


def bisect_left(a, x, lo=0, hi=None):
    lo, hi = _bounds(a, lo, hi)
    while lo < hi:
        middle = (lo + hi) // 2
        if less(a[middle], x):
            lo = middle + 1
        else:
            hi = middle
    return lo


def insort_right(a, x, lo=0, hi=None):
    a.insert(bisect_right(a, x, lo, hi), x)


def insort_left(a, x, lo=0, hi=None):
    a.insert(bisect_left(a, x, lo, hi), x)


def _heapq():
    import heapq
    return heapq, dict(heappush=heappush, heappop=heappop, heapreplace=heapreplace, heappushpop=heappushpop,
                       heapify=heapify, nsmallest=nsmallest, nlargest=nlargest, merge=merge)


def _bisect():
    import bisect
    return bisect, dict(bisect_right=bisect_right, bisect=bisect_right, bisect_left=bisect_left,
                        insort_right=insort_right, insort=insort_right, insort_left=insort_left)


def _queue():
    """Queue, whose PriorityQueue keeps its entries as a heap of Python 2's order."""
    import queue

    class PriorityQueue(queue.PriorityQueue):
        def _put(self, item):
            heappush(self.queue, item)

        def _get(self):
            return heappop(self.queue)

    return queue, dict(PriorityQueue=PriorityQueue)


LIBRARIES = {"heapq": _heapq, "bisect": _bisect, "queue": _queue}
