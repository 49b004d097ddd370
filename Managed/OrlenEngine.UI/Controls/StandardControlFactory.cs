namespace OrlenEngine.UI
{
    // Builds the standard controls as ready game-object trees (roots unparented, the caller places
    // them): the panel, button, text, images, slider, scrollbar, toggle, input field, drop-down and
    // scroll view, from the caller's sprites.
    public static class StandardControlFactory
    {
        // The sprites the controls take.
        public struct ControlSprites
        {
            public Sprite standardSprite;
            public Sprite backgroundSprite;
            public Sprite inputFieldSprite;
            public Sprite knobSprite;
            public Sprite checkmarkSprite;
            public Sprite dropdownArrowSprite;
            public Sprite maskSprite;
        }

        // Every child that shows a control's words has this name (the app's word-switching behaviour
        // finds the texts by it).
        public const string kTextObjectName = "Text";

        private static readonly Vector2 s_ThickElementSize = new Vector2(160f, 30f);
        private static readonly Vector2 s_ThinElementSize = new Vector2(160f, 20f);
        private static readonly Vector2 s_ImageElementSize = new Vector2(100f, 100f);
        private static readonly Color s_DefaultSelectableColor = new Color(1f, 1f, 1f, 1f);
        private static readonly Color s_PanelColor = new Color(1f, 1f, 1f, 0.392f);
        private static readonly Color s_TextColor = new Color(50f / 255f, 50f / 255f, 50f / 255f, 1f);

        // Building blocks --------------------------------------------------------------------------------

        private static GameObject MakeElementRoot(string name, Vector2 size)
        {
            GameObject root = new GameObject(name, typeof(RectTransform));
            root.GetComponent<RectTransform>().sizeDelta = size;
            return root;
        }

        private static GameObject MakeChildObject(string name, GameObject parent)
        {
            GameObject child = new GameObject(name, typeof(RectTransform));
            AttachToParent(child, parent);
            return child;
        }

        private static void AttachToParent(GameObject child, GameObject parent)
        {
            if (parent == null)
                return;
            child.transform.SetParent(parent.transform, false);
            ApplyLayerRecursively(child, parent.layer);
        }

        private static void ApplyLayerRecursively(GameObject gameObject, int layer)
        {
            gameObject.layer = layer;
            Transform transform = gameObject.transform;
            for (int i = 0; i < transform.childCount; i++)
                ApplyLayerRecursively(transform.GetChild(i).gameObject, layer);
        }

        private static void ApplyDefaultTextStyle(Text text) { text.color = s_TextColor; }

        // The controls keep the colour block's defaults.
        private static void ApplyDefaultTransitionColors(Selectable selectable) { selectable.colors = StateColorBlock.DefaultStateColors; }

        private static Image AddSlicedImage(GameObject gameObject, Sprite sprite, Color color)
        {
            Image image = gameObject.AddComponent<Image>();
            image.sprite = sprite;
            image.drawMode = Image.ImageDrawMode.NineSlice;
            image.color = color;
            return image;
        }

        private static Text AddText(GameObject gameObject, string words)
        {
            Text text = gameObject.AddComponent<Text>();
            text.text = words;
            ApplyDefaultTextStyle(text);
            return text;
        }

        private static RectTransform Stretch(GameObject gameObject)
        {
            RectTransform rect = gameObject.GetComponent<RectTransform>();
            rect.anchorMin = Vector2.zero;
            rect.anchorMax = Vector2.one;
            rect.sizeDelta = Vector2.zero;
            return rect;
        }

        private static void Inset(RectTransform rect, Vector2 offsetMin, Vector2 offsetMax)
        {
            rect.SetOffsetMin(offsetMin);
            rect.SetOffsetMax(offsetMax);
        }

        // The controls -------------------------------------------------------------------------------------

        public static GameObject MakePanel(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Panel", s_ThickElementSize);
            RectTransform rect = Stretch(root);
            rect.anchoredPosition = Vector2.zero;
            AddSlicedImage(root, sprites.backgroundSprite, s_PanelColor);
            return root;
        }

        public static GameObject MakeButton(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Button", s_ThickElementSize);
            GameObject textObject = new GameObject(kTextObjectName, typeof(RectTransform));
            AttachToParent(textObject, root);
            AddSlicedImage(root, sprites.standardSprite, s_DefaultSelectableColor);
            ApplyDefaultTransitionColors(root.AddComponent<Button>());
            Text text = AddText(textObject, "Button");
            text.alignment = TextAnchor.MiddleCenter;
            Stretch(textObject);
            return root;
        }

        public static GameObject MakeText(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot(kTextObjectName, s_ThickElementSize);
            AddText(root, "New Text");
            return root;
        }

        public static GameObject MakeImage(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Image", s_ImageElementSize);
            root.AddComponent<Image>();
            return root;
        }

        public static GameObject MakeRawImage(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("RawImage", s_ImageElementSize);
            root.AddComponent<RawImage>();
            return root;
        }

        public static GameObject MakeSlider(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Slider", s_ThinElementSize);
            GameObject background = MakeChildObject("Background", root);
            GameObject fillArea = MakeChildObject("Fill Area", root);
            GameObject fill = MakeChildObject("Fill", fillArea);
            GameObject handleArea = MakeChildObject("Handle Slide Area", root);
            GameObject handle = MakeChildObject("Handle", handleArea);

            AddSlicedImage(background, sprites.backgroundSprite, s_DefaultSelectableColor);
            RectTransform backgroundRect = background.GetComponent<RectTransform>();
            backgroundRect.anchorMin = new Vector2(0, 0.25f);
            backgroundRect.anchorMax = new Vector2(1, 0.75f);
            backgroundRect.sizeDelta = Vector2.zero;

            RectTransform fillAreaRect = fillArea.GetComponent<RectTransform>();
            fillAreaRect.anchorMin = new Vector2(0, 0.25f);
            fillAreaRect.anchorMax = new Vector2(1, 0.75f);
            fillAreaRect.anchoredPosition = new Vector2(-5, 0);
            fillAreaRect.sizeDelta = new Vector2(-20, 0);

            AddSlicedImage(fill, sprites.standardSprite, s_DefaultSelectableColor);
            fill.GetComponent<RectTransform>().sizeDelta = new Vector2(10, 0);

            RectTransform handleAreaRect = handleArea.GetComponent<RectTransform>();
            handleAreaRect.sizeDelta = new Vector2(-20, 0);
            handleAreaRect.anchorMin = Vector2.zero;
            handleAreaRect.anchorMax = Vector2.one;

            Image handleImage = handle.AddComponent<Image>();
            handleImage.sprite = sprites.knobSprite;
            handleImage.color = s_DefaultSelectableColor;
            handle.GetComponent<RectTransform>().sizeDelta = new Vector2(20, 0);

            Slider slider = root.AddComponent<Slider>();
            slider.fillRect = fill.GetComponent<RectTransform>();
            slider.handleRect = handle.GetComponent<RectTransform>();
            slider.targetGraphic = handleImage;
            slider.direction = Slider.SliderDirection.LeftToRight;
            ApplyDefaultTransitionColors(slider);
            return root;
        }

        public static GameObject MakeScrollbar(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Scrollbar", s_ThinElementSize);
            GameObject slidingArea = MakeChildObject("Sliding Area", root);
            GameObject handle = MakeChildObject("Handle", slidingArea);
            AddSlicedImage(root, sprites.backgroundSprite, s_DefaultSelectableColor);
            Image handleImage = AddSlicedImage(handle, sprites.standardSprite, s_DefaultSelectableColor);
            handle.GetComponent<RectTransform>().sizeDelta = new Vector2(20, 20);
            RectTransform slidingRect = slidingArea.GetComponent<RectTransform>();
            slidingRect.sizeDelta = new Vector2(-20, -20);
            slidingRect.anchorMin = Vector2.zero;
            slidingRect.anchorMax = Vector2.one;
            Scrollbar scrollbar = root.AddComponent<Scrollbar>();
            scrollbar.handleRect = handle.GetComponent<RectTransform>();
            scrollbar.targetGraphic = handleImage;
            ApplyDefaultTransitionColors(scrollbar);
            return root;
        }

        public static GameObject MakeToggle(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Toggle", s_ThinElementSize);
            GameObject background = MakeChildObject("Background", root);
            GameObject checkmark = MakeChildObject("Checkmark", background);
            GameObject label = MakeChildObject(kTextObjectName, root);

            Toggle toggle = root.AddComponent<Toggle>();
            toggle.isOn = true;
            Image backgroundImage = AddSlicedImage(background, sprites.standardSprite, s_DefaultSelectableColor);
            RectTransform backgroundRect = background.GetComponent<RectTransform>();
            backgroundRect.anchorMin = new Vector2(0, 1);
            backgroundRect.anchorMax = new Vector2(0, 1);
            backgroundRect.anchoredPosition = new Vector2(10, -10);
            backgroundRect.sizeDelta = new Vector2(20, 20);

            Image checkmarkImage = checkmark.AddComponent<Image>();
            checkmarkImage.sprite = sprites.checkmarkSprite;
            RectTransform checkmarkRect = checkmark.GetComponent<RectTransform>();
            checkmarkRect.anchorMin = new Vector2(0.5f, 0.5f);
            checkmarkRect.anchorMax = new Vector2(0.5f, 0.5f);
            checkmarkRect.anchoredPosition = Vector2.zero;
            checkmarkRect.sizeDelta = new Vector2(20, 20);

            AddText(label, "Toggle");
            RectTransform labelRect = label.GetComponent<RectTransform>();
            labelRect.anchorMin = Vector2.zero;
            labelRect.anchorMax = Vector2.one;
            Inset(labelRect, new Vector2(23, 1), new Vector2(-5, -2));

            toggle.checkGraphic = checkmarkImage;
            toggle.targetGraphic = backgroundImage;
            ApplyDefaultTransitionColors(toggle);
            return root;
        }

        public static GameObject MakeInputField(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("InputField", s_ThickElementSize);
            GameObject placeholder = MakeChildObject("Placeholder", root);
            GameObject textObject = MakeChildObject(kTextObjectName, root);

            AddSlicedImage(root, sprites.inputFieldSprite, s_DefaultSelectableColor);
            InputField field = root.AddComponent<InputField>();
            ApplyDefaultTransitionColors(field);

            Text text = AddText(textObject, "");
            text.richText = false;
            Text placeholderText = placeholder.AddComponent<Text>();
            placeholderText.text = "Enter text...";
            placeholderText.fontStyle = FontStyle.Italic;
            Color prompt = text.color;
            prompt.a *= 0.5f;
            placeholderText.color = prompt;

            foreach (GameObject child in new[] { textObject, placeholder })
                Inset(Stretch(child), new Vector2(10, 6), new Vector2(-10, -7));
            field.textComponent = text;
            field.placeholder = placeholderText;
            return root;
        }

        public static GameObject MakeDropdown(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Dropdown", s_ThickElementSize);
            GameObject label = MakeChildObject(kTextObjectName, root);
            GameObject arrow = MakeChildObject("Arrow", root);
            GameObject template = MakeChildObject("Template", root);
            GameObject viewport = MakeChildObject("Viewport", template);
            GameObject content = MakeChildObject("Content", viewport);
            GameObject item = MakeChildObject("Item", content);
            GameObject itemBackground = MakeChildObject("Item Background", item);
            GameObject itemCheckmark = MakeChildObject("Item Checkmark", item);
            GameObject itemLabel = MakeChildObject(kTextObjectName, item);
            GameObject scrollbarObject = MakeScrollbar(sprites);
            scrollbarObject.name = "Scrollbar";
            AttachToParent(scrollbarObject, template);

            Scrollbar scrollbar = scrollbarObject.GetComponent<Scrollbar>();
            scrollbar.SetDirection(Scrollbar.ScrollbarDirection.BottomToTop, true);
            RectTransform scrollbarRect = scrollbarObject.GetComponent<RectTransform>();
            scrollbarRect.anchorMin = Vector2.right;
            scrollbarRect.anchorMax = Vector2.one;
            scrollbarRect.pivot = Vector2.one;
            scrollbarRect.sizeDelta = new Vector2(scrollbarRect.sizeDelta.x, 0);

            const string kFirstOption = "Option A";
            Text itemLabelText = AddText(itemLabel, kFirstOption);
            itemLabelText.alignment = TextAnchor.MiddleLeft;
            RectTransform itemLabelRect = itemLabel.GetComponent<RectTransform>();
            itemLabelRect.anchorMin = Vector2.zero;
            itemLabelRect.anchorMax = Vector2.one;
            Inset(itemLabelRect, new Vector2(20, 1), new Vector2(-10, -2));

            Image itemBackgroundImage = itemBackground.AddComponent<Image>();
            itemBackgroundImage.color = new Color32(245, 245, 245, 255);
            Stretch(itemBackground);

            Image itemCheckmarkImage = itemCheckmark.AddComponent<Image>();
            itemCheckmarkImage.sprite = sprites.checkmarkSprite;
            RectTransform itemCheckmarkRect = itemCheckmark.GetComponent<RectTransform>();
            itemCheckmarkRect.anchorMin = new Vector2(0, 0.5f);
            itemCheckmarkRect.anchorMax = new Vector2(0, 0.5f);
            itemCheckmarkRect.sizeDelta = new Vector2(20, 20);
            itemCheckmarkRect.anchoredPosition = new Vector2(10, 0);

            Toggle itemToggle = item.AddComponent<Toggle>();
            itemToggle.targetGraphic = itemBackgroundImage;
            itemToggle.checkGraphic = itemCheckmarkImage;
            itemToggle.isOn = true;
            RectTransform itemRect = item.GetComponent<RectTransform>();
            itemRect.anchorMin = new Vector2(0, 0.5f);
            itemRect.anchorMax = new Vector2(1, 0.5f);
            itemRect.sizeDelta = new Vector2(0, 20);

            AddSlicedImage(template, sprites.standardSprite, s_DefaultSelectableColor);
            ScrollRect scroll = template.AddComponent<ScrollRect>();
            scroll.content = content.GetComponent<RectTransform>();
            scroll.viewport = viewport.GetComponent<RectTransform>();
            scroll.horizontal = false;
            scroll.movementType = ScrollRect.ScrollMovement.Clamped;
            scroll.verticalScrollbar = scrollbar;
            scroll.verticalScrollbarVisibility = ScrollRect.BarVisibility.AutoHideAndExpandView;
            scroll.verticalScrollbarSpacing = -3;
            RectTransform templateRect = template.GetComponent<RectTransform>();
            templateRect.anchorMin = Vector2.zero;
            templateRect.anchorMax = Vector2.right;
            templateRect.pivot = new Vector2(0.5f, 1);
            templateRect.anchoredPosition = new Vector2(0, 2);
            templateRect.sizeDelta = new Vector2(0, 150);

            Mask mask = viewport.AddComponent<Mask>();
            mask.showMaskGraphic = false;
            AddSlicedImage(viewport, sprites.maskSprite, s_DefaultSelectableColor);
            RectTransform viewportRect = Stretch(viewport);
            viewportRect.sizeDelta = new Vector2(-18, 0);
            viewportRect.pivot = new Vector2(0, 1);

            RectTransform contentRect = content.GetComponent<RectTransform>();
            contentRect.anchorMin = new Vector2(0, 1);
            contentRect.anchorMax = Vector2.one;
            contentRect.pivot = new Vector2(0.5f, 1);
            contentRect.anchoredPosition = Vector2.zero;
            contentRect.sizeDelta = new Vector2(0, 28);

            Text labelText = AddText(label, kFirstOption);
            labelText.alignment = TextAnchor.MiddleLeft;
            RectTransform labelRect = label.GetComponent<RectTransform>();
            labelRect.anchorMin = Vector2.zero;
            labelRect.anchorMax = Vector2.one;
            Inset(labelRect, new Vector2(10, 6), new Vector2(-25, -7));

            Image arrowImage = arrow.AddComponent<Image>();
            arrowImage.sprite = sprites.dropdownArrowSprite;
            RectTransform arrowRect = arrow.GetComponent<RectTransform>();
            arrowRect.anchorMin = new Vector2(1, 0.5f);
            arrowRect.anchorMax = new Vector2(1, 0.5f);
            arrowRect.sizeDelta = new Vector2(20, 20);
            arrowRect.anchoredPosition = new Vector2(-15, 0);

            template.SetActive(false);

            Image rootImage = AddSlicedImage(root, sprites.standardSprite, s_DefaultSelectableColor);
            Dropdown dropdown = root.AddComponent<Dropdown>();
            dropdown.targetGraphic = rootImage;
            ApplyDefaultTransitionColors(dropdown);
            dropdown.listTemplate = templateRect;
            dropdown.captionLabel = labelText;
            dropdown.itemLabel = itemLabelText;
            foreach (string caption in new[] { kFirstOption, "Option B", "Option C" })
                dropdown.options.Add(new DropdownOption(caption));
            return root;
        }

        public static GameObject MakeScrollView(ControlSprites sprites)
        {
            GameObject root = MakeElementRoot("Scroll View", new Vector2(200, 200));
            GameObject viewport = MakeChildObject("Viewport", root);
            GameObject content = MakeChildObject("Content", viewport);
            GameObject horizontal = MakeScrollbar(sprites);
            horizontal.name = "Scrollbar Horizontal";
            AttachToParent(horizontal, root);
            RectTransform horizontalRect = horizontal.GetComponent<RectTransform>();
            horizontalRect.anchorMin = Vector2.zero;
            horizontalRect.anchorMax = Vector2.right;
            horizontalRect.pivot = Vector2.zero;
            horizontalRect.sizeDelta = new Vector2(0, horizontalRect.sizeDelta.y);

            GameObject vertical = MakeScrollbar(sprites);
            vertical.name = "Scrollbar Vertical";
            AttachToParent(vertical, root);
            vertical.GetComponent<Scrollbar>().SetDirection(Scrollbar.ScrollbarDirection.BottomToTop, true);
            RectTransform verticalRect = vertical.GetComponent<RectTransform>();
            verticalRect.anchorMin = Vector2.right;
            verticalRect.anchorMax = Vector2.one;
            verticalRect.pivot = Vector2.one;
            verticalRect.sizeDelta = new Vector2(verticalRect.sizeDelta.x, 0);

            Mask mask = viewport.AddComponent<Mask>();
            mask.showMaskGraphic = false;
            AddSlicedImage(viewport, sprites.maskSprite, s_DefaultSelectableColor);
            Stretch(viewport).pivot = new Vector2(0, 1);

            RectTransform contentRect = content.GetComponent<RectTransform>();
            contentRect.anchorMin = new Vector2(0, 1);
            contentRect.anchorMax = Vector2.one;
            contentRect.sizeDelta = new Vector2(0, 300);
            contentRect.pivot = new Vector2(0, 1);

            ScrollRect scroll = root.AddComponent<ScrollRect>();
            scroll.content = contentRect;
            scroll.viewport = viewport.GetComponent<RectTransform>();
            scroll.horizontalScrollbar = horizontal.GetComponent<Scrollbar>();
            scroll.verticalScrollbar = vertical.GetComponent<Scrollbar>();
            scroll.horizontalScrollbarVisibility = ScrollRect.BarVisibility.AutoHideAndExpandView;
            scroll.verticalScrollbarVisibility = ScrollRect.BarVisibility.AutoHideAndExpandView;
            scroll.horizontalScrollbarSpacing = -3;
            scroll.verticalScrollbarSpacing = -3;
            AddSlicedImage(root, sprites.backgroundSprite, s_PanelColor);
            return root;
        }
    }
}
