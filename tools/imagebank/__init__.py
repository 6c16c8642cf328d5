"""The image bank of the generated world: its numbering, layout, declarations and PNG file."""
