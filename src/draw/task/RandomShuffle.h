// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/task/IRandomSource.h"

#include <QList>

#include <utility>

// Fisher-Yates: every order of the list is equally likely, given an unbiased
// source. (Swapping each item with a random position of the whole list is not:
// n^n outcomes cannot spread evenly over n! orders.)
template <typename T> void RandomShuffle(QList<T>& list, IRandomSource& random)
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(random.uniform(quint32(i + 1)));
        if (j != i) {
            std::swap(list[i], list[j]);
        }
    }
}
