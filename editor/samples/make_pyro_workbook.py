#!/usr/bin/python3
"""Writes pyro_KORVAL_sample.xlsx beside this script: a few made-up pyro articles for a first show.

Run with Debian's Python (python3-openpyxl): /usr/bin/python3 editor/samples/make_pyro_workbook.py
"""
import os

from openpyxl import Workbook

TITLES = ["artnr", "description", "supplier", "price 1", "price 2", "prefire in frame",
          "duration in SEC", "Height mtr", "Color", "Type", "Calibre mm", "Fanshape",
          "Classification", "Weight in gram", "Safety distance in mtr", "Group", "Note 1", "Note 2"]

# artnr, description, supplier, price 1, price 2, prefire (s), duration (s), height, colour, type,
# calibre, fan shape, class, weight, safety distance, group, note 1, note 2
ARTICLES = [
    ["VS-101", "Red Comet", "Velmora Samples", "2.40", "2.10", 0.5, 3.0, "30", "Red", "Comet",
     "30", "Single", "F2", "45", "8", "Comets", "", ""],
    ["VS-102", "Silver Mine", "Velmora Samples", "3.10", "2.80", 0.3, 1.5, "20", "Silver", "Mine",
     "50", "Single", "F2", "120", "10", "Mines", "", ""],
    ["VS-201", "Gold Willow Shell", "Velmora Samples", "6.50", "5.90", 2.1, 4.0, "90", "Gold", "Shell",
     "75", "Single", "F3", "310", "50", "Shells", "Long hanging tail", ""],
    ["VS-202", "Blue Peony Shell", "Velmora Samples", "5.80", "5.20", 1.9, 2.5, "80", "Blue", "Shell",
     "75", "Single", "F3", "290", "50", "Shells", "", ""],
    ["VS-301", "Green Fan Cake 25", "Velmora Samples", "24.00", "21.50", 0.4, 20.0, "35", "Green", "Cake",
     "25", "Fan 5", "F2", "1800", "15", "Cakes", "25 shots", ""],
    ["VS-401", "White Gerb 10s", "Velmora Samples", "1.20", "1.00", 0.0, 10.0, "4", "White", "Gerb",
     "20", "Single", "T1", "80", "3", "Stage", "Indoor use", ""],
]


def main():
    book = Workbook()
    sheet = book.active
    sheet.title = "Pyro"
    sheet.append(TITLES)
    for article in ARTICLES:
        sheet.append(article)
    book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pyro_KORVAL_sample.xlsx"))


if __name__ == "__main__":
    main()
