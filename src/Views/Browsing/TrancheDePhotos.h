// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <algorithm>
#include <memory>
#include <utility>

class Photo;

// Consecutive photos of a list, read as a list of their own: the run shares the whole list (one
// count taken on the list, none on its photos), so that cutting 100,000 photos into rows copies no
// photo. A run that grows gets a list of its own.
class TrancheDePhotos {
public:
    using value_type = std::shared_ptr<Photo>;
    using const_iterator = QList<value_type>::const_iterator;
    using iterator = const_iterator;
    using size_type = qsizetype;

    TrancheDePhotos() = default;
    // photos[debut] and the `nombre` - 1 after it, clamped to the list.
    TrancheDePhotos(QList<value_type> photos, qsizetype debut, qsizetype nombre)
        : liste(std::move(photos)), debut_(std::clamp<qsizetype>(debut, 0, liste.size())),
          nombre_(std::clamp<qsizetype>(nombre, 0, liste.size() - debut_))
    {
    }

    [[nodiscard]] const_iterator begin() const { return std::as_const(liste).cbegin() + debut_; }
    [[nodiscard]] const_iterator end() const { return begin() + nombre_; }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }
    [[nodiscard]] qsizetype size() const { return nombre_; }
    [[nodiscard]] bool isEmpty() const { return nombre_ == 0; }
    [[nodiscard]] bool empty() const { return isEmpty(); }
    [[nodiscard]] const value_type& operator[](qsizetype i) const { return begin()[i]; }
    [[nodiscard]] const value_type& front() const { return *begin(); }
    [[nodiscard]] const value_type& first() const { return front(); }
    [[nodiscard]] const value_type& back() const { return end()[-1]; }
    [[nodiscard]] const value_type& last() const { return back(); }
    [[nodiscard]] bool contains(const value_type& photo) const { return std::find(begin(), end(), photo) != end(); }
    // The photos as a list of their own.
    [[nodiscard]] QList<value_type> toList() const { return QList<value_type>(begin(), end()); }
    // The list shared and where the run starts in it.
    [[nodiscard]] const QList<value_type>& listePartagee() const { return liste; }
    [[nodiscard]] qsizetype debut() const { return debut_; }

    void push_back(value_type photo)
    {
        if (debut_ != 0 || nombre_ != liste.size())
            liste = toList();
        debut_ = 0;
        liste.push_back(std::move(photo));
        nombre_ = liste.size();
    }
    void append(value_type photo) { push_back(std::move(photo)); }

    friend bool operator==(const TrancheDePhotos& a, const TrancheDePhotos& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    QList<value_type> liste;
    qsizetype debut_ = 0;
    qsizetype nombre_ = 0;
};

// Moves as its bytes, as the list it holds does.
Q_DECLARE_TYPEINFO(TrancheDePhotos, Q_RELOCATABLE_TYPE);
