namespace OrlenEngine.UI
{
    // The one-argument script events the UI library raises (colours and floats of the tweens,
    // floats of the scrollbar and slider, positions of the scroll view) are the engine's generic
    // OrlenEvent<T0> over those types; their listener calls are InvokableCall<T1> and their
    // callbacks OrlenAction<T0>.

    // Reads one layout property of a layout element; called at once by the layout utility.
    public delegate float LayoutPropertyGetter(object layoutElement);
}
