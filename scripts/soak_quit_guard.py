# SPDX-License-Identifier: GPL-3.0-or-later
"""Random taps must not end a soak: the Quit button's question stays open
until OK or Cancel, and OK sits under the list screens' Back button. Before
each press on the bottom bar the soak asks the state and answers an open
question with Cancel."""

# In interface units (a 480x640 window at scale 2 is 240x320 units).
BUTTON_TOP = 276
CANCEL = (176, 290)
LIST_VIEWS = (0, 1)


def on_bottom_bar(y):
    return y >= BUTTON_TOP


def question_open(state):
    """Whether a press on the bottom bar could answer the question now."""
    return state.get("confirmMode") == 3 and state.get("viewMode") in LIST_VIEWS
